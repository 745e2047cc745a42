// The school day with the whole cast of a new game without zombies.
//   BM_FullCastLunchFrame  one engine frame at lunch (the warp panel's skip to
//                          11:30, 30 s later): the median of 600 frames, with
//                          the physics step (arg 1) and without it (arg 0:
//                          the physics step made longer than the span)
//   BM_SchoolDay           one game day at speed 1, from the click to the
//                          next morning's ladder step: wall time and frames
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"
#include "game/services/save_data.h"

namespace {

namespace fs = std::filesystem;
using game::Main;
using Clock = std::chrono::steady_clock;
constexpr int kLunchFrames = 600;

struct CastSchool {
  std::unique_ptr<eng::Engine> engine;
  Main* main = nullptr;

  CastSchool() {
    eng::setLogEcho(false);
    const fs::path folder = fs::temp_directory_path() / "campus_school_day_bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    eng::setDataFolder(folder);
    game::SaveData::reopen();
    Main::ch.clear();
    Main::chcc.clear();
    Main::isTopMenu = true;
    Main::speed3 = 1;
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
    main = manager ? manager->getComponent<Main>() : nullptr;
    for (int frame = 0; main && !main->loadComplete3 && frame < 600; ++frame) engine->frame();
  }
  ~CastSchool() {
    engine.reset();
    Main::ch.clear();
    Main::chcc.clear();
    Main::studentChair.clear();
  }
};

void BM_FullCastLunchFrame(benchmark::State& state) {
  CastSchool school;
  if (!school.main || !school.main->loadComplete3) {
    state.SkipWithError("the population did not finish");
    return;
  }
  school.main->lunchTime();
  school.engine->runSeconds(30);
  if (state.range(0) == 0) school.engine->time().fixedDeltaTime = 1e6f;
  std::vector<double> frameMs;
  frameMs.reserve(kLunchFrames);
  for (auto _ : state) {
    const auto start = Clock::now();
    school.engine->frame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<long>(frameMs.size() / 2), frameMs.end());
  state.counters["median_ms"] = frameMs[frameMs.size() / 2];
}

void BM_SchoolDay(benchmark::State& state) {
  for (auto _ : state) {
    CastSchool school;
    if (!school.main || !school.main->loadComplete3) {
      state.SkipWithError("the population did not finish");
      return;
    }
    const std::int64_t firstFrame = school.engine->time().frameCount;
    const auto start = Clock::now();
    while (!(school.main->day == 1 && school.main->timeSchedule == 1)) school.engine->frame();
    state.counters["wall_s"] = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["frames"] = static_cast<double>(school.engine->time().frameCount - firstFrame);
  }
}

BENCHMARK(BM_FullCastLunchFrame)->Arg(1)->Arg(0)->Iterations(kLunchFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchoolDay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
