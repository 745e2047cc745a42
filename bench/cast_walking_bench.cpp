// The cast walking and looking in the school: 71 bodies placed in the roster
// the way the spawner places them (numbers 0-70: 48 students at their class
// desks, six homeroom teachers, the clerk, the principal, the nurse and 14
// more staff sent to the way points), each planned from the spawn point to
// its desk or post.
//   CastCalcPath    one plan for each of the 71
//   CastGetNearest  GetNearest0(0) for each, everyone at the end of its walk
//   CastWalkFrame   one whole engine frame with all 71 walking
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"
#include "game/services/save_data.h"

namespace {

namespace fs = std::filesystem;
using game::Character;
using game::Main;

constexpr int kCast = 71;

eng::SceneObject* findBelow(eng::SceneObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (eng::Transform* child : root.transform().children())
    if (eng::SceneObject* found = findBelow(child->gameObject(), name)) return found;
  return nullptr;
}

struct CastSchool {
  std::unique_ptr<eng::Engine> engine;
  std::vector<Character*> cast;
  std::vector<eng::Vector3> starts;

  CastSchool() {
    eng::setLogEcho(false);
    const fs::path folder = fs::temp_directory_path() / "campus_cast_walking_bench";
    fs::create_directories(folder);
    eng::setDataFolder(folder);
    game::SaveData::reopen();
    Main::ch.clear();
    Main::chcc.clear();
    eng::EngineConfig config;
    config.headless = true;
    engine = std::make_unique<eng::Engine>(config);
    eng::registerEngineComponents();
    eng::installEngineServices(*engine);
    game::setupGame(*engine);
    engine->loadSceneNow("School");
    engine->frame();
    eng::Scene& scene = engine->scene();
    Main::studentChair.assign(48, nullptr);
    for (int no = 0; no < 48; ++no) {
      const int room = no / 8;
      const int seat = no % 8;
      std::string path = room == 0 ? "/School/ClassRoom" : "/School/ClassRoom (" + std::to_string(room) + ")";
      path += seat == 0 ? "/Chair" : "/Chair (" + std::to_string(seat) + ")";
      Main::studentChair[static_cast<std::size_t>(no)] = scene.find(path);
    }
    const eng::Vector3 spawn = scene.find("/WayPoint/Spawn")->transform().position();
    Main::ch.resize(kCast);
    Main::chcc.resize(kCast);
    for (int no = 0; no < kCast; ++no) {
      const eng::Vector3 at = spawn + eng::Vector3(static_cast<float>(no % 9) - 4, 0, static_cast<float>(no / 9) - 4);
      eng::SceneObject* body = scene.instantiate("Tavinel/npc", at, eng::Quaternion::identity());
      auto* c = body->getComponent<Character>();
      eng::SceneObject* model = scene.instantiate(no % 2 ? "Tavinel/m01_h_noRag" : "Tavinel/f02_h_noRag", &body->transform());
      c->mecanim = model;
      c->anim = model;
      c->agent = body;
      body->getComponent<eng::NavMeshAgent>()->setEnabled(false);
      c->playerHead = findBelow(*model, "Head");
      c->no = no;
      c->sex = no % 2;
      c->type = no < 48 ? 0 : no < 54 ? 1 : no == 54 ? 2 : no == 55 ? 3 : no == 56 ? 4 : 45;
      c->principalDesk = scene.find("/School/TeacherRoom/Chair (6)");
      c->nurse = scene.find("/WayPoint/nurse");
      Main::ch[static_cast<std::size_t>(no)] = body;
      Main::chcc[static_cast<std::size_t>(no)] = c;
      cast.push_back(c);
      starts.push_back(at);
    }
    engine->frame();
    for (Character* c : cast) c->transform().setPosition(starts[static_cast<std::size_t>(c->no)]);
  }
  ~CastSchool() {
    engine.reset();
    Main::ch.clear();
    Main::chcc.clear();
    Main::studentChair.clear();
  }

  void planAll() {
    for (Character* c : cast) {
      c->goalNo = -1;
      c->goalBias = eng::Vector3::zero();
      c->goal = c->getMyDesk(c->no);
      if (!c->goal) {
        const std::string way = (c->no % 5 == 0) ? "/WayPoint/way" : "/WayPoint/way" + std::to_string(c->no % 5 + 1);
        c->goal = engine->scene().find(way);
      }
      c->calcPath();
      c->isGoal = false;
      c->isGoal2 = false;
    }
  }
  void backToStart() {
    for (Character* c : cast) c->transform().setPosition(starts[static_cast<std::size_t>(c->no)]);
  }
};

void CastCalcPath(benchmark::State& state) {
  CastSchool school;
  for (auto _ : state) {
    state.PauseTiming();
    school.backToStart();
    state.ResumeTiming();
    school.planAll();
  }
  state.counters["plans"] = kCast;
}

void CastGetNearest(benchmark::State& state) {
  CastSchool school;
  school.planAll();
  for (Character* c : school.cast) {
    c->transform().setPosition(c->goalPos);
    c->isGoal = true;
  }
  school.engine->frame();
  int seen = 0;
  for (auto _ : state) {
    seen = 0;
    for (Character* c : school.cast) {
      c->lookableNearestNo = -1;
      seen += c->GetNearest0(0) >= 0;
    }
    benchmark::DoNotOptimize(seen);
  }
  state.counters["searches"] = kCast;
  state.counters["found"] = seen;
}

void CastWalkFrame(benchmark::State& state) {
  CastSchool school;
  school.planAll();
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 240 == 0) {
      state.PauseTiming();
      school.backToStart();
      school.planAll();
      state.ResumeTiming();
    }
    school.engine->frame();
  }
  int walking = 0;
  for (Character* c : school.cast) walking += !c->isGoal && !c->isGoal2;
  state.counters["walkingAtEnd"] = walking;
}

BENCHMARK(CastCalcPath)->Unit(benchmark::kMillisecond);
BENCHMARK(CastGetNearest)->Unit(benchmark::kMicrosecond);
BENCHMARK(CastWalkFrame)->Unit(benchmark::kMillisecond);

}  // namespace
