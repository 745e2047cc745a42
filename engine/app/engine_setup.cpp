#include "engine/app/engine_setup.h"

#include <string>

#include "engine/app/demo.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/scene/registry.h"

namespace eng {

void registerEngineComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerDemoComponents(ComponentRegistry::instance());
}

const char* defaultSceneName() { return "demo"; }

int runEngine(const CommandLine& cli, const GameSetup& gameSetup) {
  registerEngineComponents();
  EngineConfig config;
  config.headless = true;
  config.framesPerSecond = cli.fps;
  config.seed = cli.seed;
  if (!cli.headless) logMessage("campus: no window in this build yet; running headless");
  Engine engine(config);
  if (gameSetup) gameSetup(engine);
  const std::string scene = cli.scene.empty() ? defaultSceneName() : cli.scene;
  if (!engine.loadSceneNow(scene)) return 1;
  if (cli.frames > 0)
    engine.runFrames(cli.frames);
  else if (cli.seconds > 0)
    engine.runSeconds(cli.seconds);
  else
    while (!engine.quitRequested()) engine.frame();
  engine.shutdown();
  logMessage("campus: stopped after " + std::to_string(engine.time().frameCount) + " frames, " +
             std::to_string(engine.time().time) + " s of game time");
  return 0;
}

}  // namespace eng
