#pragma once
// The one way game tests run the real school: the School scene loaded
// headless with the game's types registered, a seeded random source, a fixed
// frame step, a fresh data folder per run (so no test sees another's saves,
// even under `ctest -j`), and the log captured from before the load.
//
// The navigation mesh of the school is baked once per build tree: every run's
// data folder links its "navcache" to one folder beside the test binaries.
//
// Process-wide game state that tests change (the manager's static flags and
// roster lists, the stored preferences) is put back to its start-up values
// before each load.
//
//   GameRun run;                       // seed 1, 60 fps
//   run.click("/Canvas/TopMenu/Button12");
//   run.runSeconds(2);
//   EXPECT_TRUE(run.log.contains("population done"));
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "game/character/character.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/services/save_data.h"

#ifndef CAMPUS_TEST_NAVCACHE
#define CAMPUS_TEST_NAVCACHE "build-navcache"
#endif

namespace game_test {

// The manager's process-wide fields that a test may change, back at the
// values a fresh process starts with. Add a field here when a test changes it.
inline void resetGameStatics() {
  using game::Main;
  Main::ch.clear();
  Main::chcc.clear();
  Main::English = false;
  Main::Spanish = false;
  Main::iOS = false;
  Main::Auto = false;
  Main::pause = false;
  Main::isTopMenu = true;
  Main::isGameOver = false;
  Main::isGunUse = false;
  Main::BloodOk = true;
  Main::ZombieSpawn = 1;
  Main::speed2 = 1.0f;
  Main::speed3 = 1.0f;
  Main::speed4 = 1.0f;
  Main::isDebug = false;
  Main::vr = 0;
  Main::studentChair.clear();
  Main::shopperNo = Main::shopperNo2 = Main::nurseNo = -1;
  Main::FreeSeats.fill(-1);
  Main::sittingSeat.fill(-1);
  Main::Toilet01 = Main::Toilet02 = -1;
  Main::mesure1 = Main::mesure2 = 0;
  Main::startStudy.fill(false);
  Main::footStep = 0;
  Main::axis = 0;
  Main::humanKillerCount = 0;
  Main::overrideWebServer("");
}

// A fresh data folder for the running test, its navigation cache linked to
// the build tree's shared one. The folder is named after the test and the
// process, so test runs of two build trees at once never share saves.
inline std::filesystem::path freshDataFolder(bool wipe = true) {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no_test";
  for (char& c : name)
    if (c == '/') c = '_';
  name += '-';
  name += std::to_string(::getpid());
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "game_run" / name;
  std::error_code ignored;
  if (wipe) std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  const std::filesystem::path shared = std::filesystem::absolute(CAMPUS_TEST_NAVCACHE);
  std::filesystem::create_directories(shared);
  std::filesystem::create_directory_symlink(shared, folder / "navcache", ignored);
  return folder;
}

// Open ground on the soccer field, where placed bodies stand.
inline const eng::Vector3 kOpenGround{-16, 0, -125};

class GameRun {
 public:
  // `freshData` false starts in the data folder a previous run of this test
  // kept (keepData), as a second start of the game on the same device.
  explicit GameRun(std::uint32_t seed = 1, float fps = 60, const std::string& scene = "School", bool freshData = true)
      : previousData_(eng::dataFolder()) {
    dataFolder_ = freshDataFolder(freshData);
    eng::setDataFolder(dataFolder_);
    game::SaveData::reopen();
    eng::prefs::reload();
    resetGameStatics();
    eng::EngineConfig config;
    config.headless = true;
    config.seed = seed;
    config.framesPerSecond = fps;
    engine_ = std::make_unique<eng::Engine>(config);
    eng::registerEngineComponents();
    eng::installEngineServices(*engine_);
    game::setupGame(*engine_);
    loaded_ = engine_->loadSceneNow(scene);
  }
  ~GameRun() {
    engine_.reset();
    game::SaveData::reopen();
    resetGameStatics();
    eng::setDataFolder(previousData_);
    eng::prefs::reload();
    std::error_code ignored;
    if (!keepData_) std::filesystem::remove_all(dataFolder_, ignored);
  }
  // Leaves the saves of this run for the next GameRun of the test.
  void keepData() { keepData_ = true; }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool loaded() const { return loaded_; }
  eng::Engine& engine() { return *engine_; }
  eng::Scene& scene() { return engine_->scene(); }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // "/Main"'s manager, or nullptr when the scene has none.
  game::Main* main() {
    eng::SceneObject* o = scene().findAnyPath("/Main");
    return o ? o->getComponent<game::Main>() : nullptr;
  }
  // The character at a roster number, or nullptr.
  game::Character* character(int no) {
    if (no < 0 || no >= static_cast<int>(game::Main::chcc.size())) return nullptr;
    return game::Main::chcc[static_cast<std::size_t>(no)].get();
  }
  eng::SceneObject* find(const std::string& path) { return scene().findAnyPath(path); }

  // The rest of the start-up, unless it has run: the first frame, in which
  // the manager takes its second step (the settings applied, the canvas bound,
  // the player dressed, only the top menu left showing) and the three
  // characters it created take their first. Whatever a test sets up before it
  // would be overwritten by it.
  void startUp() {
    if (engine_->time().frameCount == 0) engine_->frame();
  }

  // The manager's frame step switched off (its behaviour disabled; its
  // routines go on): the game clock, the day's ladder and its hand-outs to the
  // cast, the once-a-second status line and after-school check, the weather
  // timer and the street lights all stand still. For tests of one routine or
  // one character, where the day is not the point; the clock's own tests never
  // call it. Needs the start-up to have run.
  void holdTheClock() {
    startUp();
    if (game::Main* manager = main()) manager->setEnabled(false);
  }

  // The start-up, the top menu's new game (without zombies) and the
  // population run to its end: the whole cast in the school, as play begins.
  // False when the button or the population did not come.
  bool enterPlay() {
    startUp();
    if (!click("/Canvas/TopMenu/Button12")) return false;
    return runUntil([this] { return main() && main()->loadComplete3; }, 3);
  }

  // A body put into the roster at `no` the way the spawner does it, after the
  // start-up: the body template instantiated at `at` (its "(Clone)" stripped),
  // the animated model (when given) as its child and the character's
  // `mecanim`, the kind, sex and body model set, the carrier's own agent, rigid
  // body and animator taken as the character's start-up takes them, and
  // Main::ch / Main::chcc grown to hold it. A character the start-up put at `no`
  // (roster 0-2) is removed first. One frame then runs, in which the character
  // takes its own first step, so that it is returned as a spawned character is
  // by the time play reaches it. Bodies stand on kOpenGround.
  game::Character* placeCharacter(int no, const std::string& bodyTemplate, const eng::Vector3& at,
                                  const std::string& modelTemplate = "", int type = 0, int sex = 0, int model = 0) {
    startUp();
    eng::SceneObject* body = scene().instantiate(bodyTemplate, at, eng::Quaternion::identity());
    if (!body) return nullptr;
    body->setName(game::withoutClone(body->name()));
    auto* character = body->getComponent<game::Character>();
    if (!character) return nullptr;
    if (!modelTemplate.empty()) {
      if (eng::SceneObject* m = scene().instantiate(modelTemplate, &body->transform())) {
        m->setName(game::withoutClone(m->name()));
        character->mecanim = m;
      }
    }
    if (body->getComponent<eng::NavMeshAgent>()) character->agent = body;
    if (body->getComponent<eng::Rigidbody>()) character->rb = body;
    if (body->getComponent<eng::Animator>()) character->anim = body;
    character->no = no;
    character->type = type;
    character->sex = sex;
    character->model = model;
    const auto slots = static_cast<std::size_t>(no) + 1;
    if (game::Main::ch.size() < slots) game::Main::ch.resize(slots);
    if (game::Main::chcc.size() < slots) game::Main::chcc.resize(slots);
    if (eng::SceneObject* previous = game::Main::ch[static_cast<std::size_t>(no)].get()) scene().destroy(previous);
    game::Main::ch[static_cast<std::size_t>(no)] = body;
    game::Main::chcc[static_cast<std::size_t>(no)] = character;
    engine_->frame();
    return character;
  }

  // Press and release at the centre of the element at `path`, dispatched at
  // once; false (with a warning) when no active object has that path.
  bool click(const std::string& path) { return eng::ui().click(path); }

  // "New game without zombies" clicked on the title, then `seconds` of play;
  // false when the button was not there.
  bool startNewGame(double seconds) {
    startUp();
    const bool clicked = click("/Canvas/TopMenu/Button12");
    runSeconds(seconds);
    return clicked;
  }

  void runFrames(std::int64_t frames) { engine_->runFrames(frames); }
  void runSeconds(double seconds) { engine_->runSeconds(seconds); }
  // Frames until `done` holds (checked after each frame) or `limitSeconds` of
  // game time pass; true when it held.
  bool runUntil(const std::function<bool()>& done, double limitSeconds) {
    const double end = engine_->time().unscaledTime + limitSeconds;
    while (!done()) {
      if (engine_->time().unscaledTime >= end) return false;
      engine_->frame();
    }
    return true;
  }

  // Every log line since before the scene load.
  eng::LogCapture log;

 private:
  std::filesystem::path previousData_;
  std::filesystem::path dataFolder_;
  std::unique_ptr<eng::Engine> engine_;
  bool loaded_ = false;
  bool keepData_ = false;
};

}  // namespace game_test
