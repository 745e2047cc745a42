/*
 * Turns a command line into a complete run and its exit code. runEngine chooses between window and
 * headless, builds the engine with its services, lets the game add its own, loads the scene and
 * hands over to one of two loops. Component types and the game's setup must come before the scene
 * load, which may need them. Both loops get the same hook for the click schedule, and onQuit goes
 * out only after the loop has ended.
 */
#include "engine/app/engine_setup.h"

#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/spring_bones.h"
#include "engine/app/click_schedule.h"
#include "engine/app/demo.h"
#include "engine/app/engine.h"
#include "engine/app/headless_loop.h"
#include "engine/app/stop_rule.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/net/http_client.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/registry.h"
#include "engine/window/sdl_window.h"
#include "engine/window/window_loop.h"
#include "engine/window/window_service.h"

namespace eng {

void registerEngineComponents() {
  // The registry is a single shared instance, so one registration serves every engine the process
  // builds.
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry& registry = ComponentRegistry::instance();
  registerPhysicsComponents(registry);
  registerNavComponents(registry);
  registerAnimationComponents(registry);
  registerSpringBoneComponents(registry);
  registerRenderComponents(registry);
  registerAudioComponents(registry);
  registerUiComponents(registry);
  registerDemoComponents(registry);
}

// Call it once per engine: nothing checks for services already present, and a second set would
// have its hooks run as well.
void installEngineServices(Engine& engine, bool openAudioDevice) {
  // Their order is the order of their hooks within a phase: physics before
  // the navigation mesh's agents, the canvas layout before drawing.
  installUi(engine);  // input, then the canvas
  engine.addService(std::make_unique<PhysicsWorld>());
  engine.addService(std::make_unique<NavMesh>());
  engine.addService(std::make_unique<AnimationSystem>());
  engine.addService(std::make_unique<RenderSystem>(engine));
  engine.addService(std::make_unique<AudioSystem>(engine, openAudioDevice));
  engine.addService(std::make_unique<HttpClient>());
}

const char* defaultSceneName() { return "demo"; }

int runEngine(const CommandLine& cli, const GameSetup& gameSetup) {
  registerEngineComponents();
  // Without a display SDL would open an invisible window that still draws
  // every frame: run the world headless instead, and say so.
  const bool headless = cli.headless || !displayAvailable();
  if (headless && !cli.headless)
    logMessage("campus: no display found; running headless (--headless chooses this without looking)");
  EngineConfig config;
  config.headless = headless;
  config.framesPerSecond = cli.fps;
  // A window run is a fresh game each time unless a seed is asked for.
  config.seed = headless || cli.seedGiven ? cli.seed : osEntropyU32();
  if (headless && !cli.screenshot.empty()) logWarning("campus: --screenshot needs the window; ignored when headless");
  Engine engine(config);
  // The sound device is opened only for window runs; a headless run still gets the AudioSystem.
  installEngineServices(engine, !headless);
  WindowService* window = nullptr;
  if (!headless) {
    std::string error;
    window = installWindow(engine, WindowOptions{}, error);
    if (!window) {
      logError("campus: cannot open the window (" + error + "); --headless runs without one");
      // Leaving here or on a failed scene load skips shutdown(), so no onQuit is sent; the Engine
      // destructor does the cleaning up.
      return 1;
    }
  }
  if (gameSetup) gameSetup(engine);
  const std::string scene = cli.scene.empty() ? defaultSceneName() : cli.scene;
  if (!engine.loadSceneNow(scene)) return 1;
  ClickSchedule clicks(cli.clicks);
  // The hook captures clicks and engine by reference, so both must outlive the loop that calls it.
  const FrameBoundaryHook beforeFrame = [&] { clicks.runDue(engine); };
  int exitCode = window ? runWindowLoop(engine, *window, cli, beforeFrame) : runHeadlessLoop(engine, cli, beforeFrame);
  // The loops call the hook only before a frame, so clicks that fall due as the last frame ends
  // would otherwise be missed.
  clicks.runDue(engine);  // the boundary after the last frame
  // Unfinished clicks turn only a 0 into 1; another failure code from the loop is kept. finish()
  // is called in either case, as it stands first in the condition.
  if (!clicks.finish(engine) && exitCode == 0) exitCode = 1;
  engine.shutdown();
  if (const int signal = stopSignal())
    logMessage("campus: stopped by signal " + std::to_string(signal) + " after " + formatFixed(engine.time().time, 3) +
               " s");
  logMessage("campus: stopped after " + std::to_string(engine.time().frameCount) + " frames, " +
             std::to_string(engine.time().time) + " s of game time");
  return exitCode;
}

}  // namespace eng
