// The cast walking and looking in the school: a new game without zombies,
// run until the whole cast (roster 0-70) is in the world, then each of them
// planned from where the population put it to its desk or post.
//   CastCalcPath    one plan for each of the cast
//   CastGetNearest  GetNearest0(0) for each, everyone at the end of its walk
//   CastWalkFrame   one whole engine frame with the whole cast walking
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
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "game/character/character.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"
#include "game/services/save_data.h"

namespace {

namespace fs = std::filesystem;
using game::Character;
using game::Main;

struct CastSchool {
  std::unique_ptr<eng::Engine> engine;
  std::vector<Character*> cast;
  std::vector<eng::Vector3> starts;

  // The school after a new game without zombies: the whole cast where the
  // population put it (at home, in the flats, at the posts).
  CastSchool() {
    eng::setLogEcho(false);
    const fs::path folder = fs::temp_directory_path() / "campus_cast_walking_bench";
    fs::remove_all(folder);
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
    eng::ui().click("/Canvas/TopMenu/Button12");
    eng::SceneObject* manager = engine->scene().find("/Main");
    Main* main = manager ? manager->getComponent<Main>() : nullptr;
    for (int frame = 0; main && !main->loadComplete3 && frame < 600; ++frame) engine->frame();
    for (int no = 0; no < static_cast<int>(Main::chcc.size()); ++no)
      if (Character* c = Main::rosterCharacter(no)) {
        cast.push_back(c);
        starts.push_back(c->transform().position());
      }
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
    for (std::size_t i = 0; i < cast.size(); ++i) cast[i]->transform().setPosition(starts[i]);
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
  state.counters["plans"] = static_cast<double>(school.cast.size());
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
  state.counters["searches"] = static_cast<double>(school.cast.size());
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
