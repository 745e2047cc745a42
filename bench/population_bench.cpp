// The population of the school after the no-zombie choice of the top menu:
// the cost of each of its ~50 frames, the worst and the total.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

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

void PopulationFrames(benchmark::State& state) {
  eng::setLogEcho(false);
  const fs::path folder = fs::temp_directory_path() / "campus_population_bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  eng::setDataFolder(folder);
  double worstMs = 0;
  double totalMs = 0;
  int frames = 0;
  int worstFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The store and these lists are static and keep what the last iteration left, so each new game
    // starts by resetting them.
    game::SaveData::reopen();
    game::Main::ch.clear();
    game::Main::chcc.clear();
    eng::EngineConfig config;
    config.headless = true;
    auto engine = std::make_unique<eng::Engine>(config);
    eng::registerEngineComponents();
    eng::installEngineServices(*engine);
    game::setupGame(*engine);
    engine->loadSceneNow("School");
    // The first frame after loading runs while the clock is stopped, so it counts in neither the
    // worst frame nor the total.
    engine->frame();
    eng::SceneObject* manager = engine->scene().find("/Main");
    game::Main* main = manager ? manager->getComponent<game::Main>() : nullptr;
    if (!main) {
      // SkipWithError doesn't leave the loop by itself, so the break is needed before main is
      // used.
      state.SkipWithError("no manager on the school");
      break;
    }
    state.ResumeTiming();
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    // Clicked after the start is taken, so its cost is in the total but in no single frame.
    eng::ui().click("/Canvas/TopMenu/Button12");
    frames = 0;
    double worst = 0;
    // The cap ends the wait if the population never completes; "frames" then reads 120.
    while (!main->loadComplete3 && frames < 120) {
      const auto before = clock::now();
      engine->frame();
      ++frames;
      const double ms = std::chrono::duration<double, std::milli>(clock::now() - before).count();
      // Strictly greater, so the earliest of equally slow frames is the one reported.
      if (ms > worst) {
        worst = ms;
        worstFrame = frames;
      }
    }
    // Overwritten each time, so the counters describe the last iteration, while the benchmark's
    // own time covers all three.
    totalMs = std::chrono::duration<double, std::milli>(clock::now() - start).count();
    worstMs = worst;
    state.PauseTiming();
    // The engine is torn down off the clock, before the next iteration builds another.
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["worst_frame_ms"] = worstMs;
  state.counters["worst_frame"] = worstFrame;  // frames after the click
  state.counters["total_ms"] = totalMs;
  game::Main::ch.clear();
  game::Main::chcc.clear();
  fs::remove_all(folder);
}
BENCHMARK(PopulationFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
