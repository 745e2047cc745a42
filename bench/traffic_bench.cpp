// The town's vehicles on the school frame: the scene loaded headless with the
// saved car count (arg: 0 or 15 cars), nobody spawned, the tram and the bus
// on their ways; one Engine::frame at 60 fps, the median of 600 frames. The
// difference of the two args is what the traffic costs a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/frame_median.h"
#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"
#include "game/services/env_data.h"
#include "game/services/save_data.h"
#include "game/world/car_ai.h"

namespace {

constexpr int kFrames = 600;

void BM_TrafficFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  eng::setLogEcho(false);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "campus_traffic_bench";
  std::filesystem::create_directories(folder);
  eng::setDataFolder(folder);
  game::SaveData::reopen();
  // The count as the setup menu saves it, read when the school comes up.
  game::envData settings = game::SaveData::GetClass("env1", game::envData{});
  settings.cars = cars;
  game::SaveData::SetClass("env1", settings);
  game::SaveData::Save();
  game::Main::ch.clear();
  game::Main::chcc.clear();
  eng::EngineConfig config;
  config.headless = true;
  config.framesPerSecond = 60;
  auto engine = std::make_unique<eng::Engine>(config);
  eng::registerEngineComponents();
  eng::installEngineServices(*engine);
  game::setupGame(*engine);
  if (!engine->loadSceneNow("School")) {
    state.SkipWithError("the School scene did not load");
    return;
  }
  eng::SceneObject* traffic = engine->scene().find("/CarAI");
  const auto* manager = traffic ? traffic->getComponent<game::CarAI>() : nullptr;
  if (!manager || static_cast<int>(manager->cars.size()) != cars) {
    state.SkipWithError("the saved car count did not take effect");
    return;
  }
  // The title menu's three characters go: the frame is the world's with its vehicles.
  engine->runFrames(1);
  for (const eng::ObjectRef& body : game::Main::ch)
    if (eng::SceneObject* o = body.get()) engine->scene().destroy(o);
  engine->runFrames(120);
  bench_support::timeFramesMedian(state, *engine, kFrames);
  engine.reset();
  game::Main::ch.clear();
  game::Main::chcc.clear();
}
BENCHMARK(BM_TrafficFrame)->Arg(0)->Arg(15)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
