/*
 * Runs one scene, its clocks, its routines and a list of services through the phases of a frame.
 * Constructing an engine makes it the current one and destroying it puts back the one it replaced,
 * so engines must end in reverse order of their construction. A requested scene load only stores a
 * name, which frame() acts on after the destruction phase, while loadSceneNow swaps the scene at
 * once. The run helpers repeat frame() and look at quitRequested() before each one.
 */
#include "engine/app/engine.h"

#include <algorithm>

#include "engine/app/stop_rule.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace eng {
namespace {
Engine*& currentEngine() {
  static Engine* e = nullptr;
  return e;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(config) {
  previous_ = currentEngine();
  currentEngine() = this;
  setRoutineRunner(&routines_);
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  gameRandom().setSeed(config_.seed);
  scene_ = std::make_unique<Scene>(*this);
}

// Services hear of the unloading while the objects still exist. Stopped routines are collected
// before the scene and services go, so their cleanups can still reach both.
Engine::~Engine() {
  for (auto& s : services_) s->sceneUnloading(*scene_);
  scene_->clear();
  routines_.stopEverything();
  routines_.collect();
  scene_.reset();
  services_.clear();
  currentEngine() = previous_;
  setRoutineRunner(previous_ ? &previous_->routines_ : nullptr);
}

Engine& Engine::current() { return *currentEngine(); }
bool Engine::exists() { return currentEngine() != nullptr; }

bool Engine::loadSceneNow(const std::string& name) {
  for (auto& s : services_) s->sceneUnloading(*scene_);
  if (scene_->hasKeptObjects()) {
    // The kept objects stay in this scene, which becomes the new one.
    scene_->clearExceptKept(name);
    routines_.collect();
  } else {
    scene_->clear();
    routines_.collect();
    // The new Scene is built before the assignment destroys the old one, so a Scene reference held
    // from before dangles here; on the kept-objects path the same Scene lives on.
    scene_ = std::make_unique<Scene>(*this, name);
  }
  time_.sceneLoadTime = time_.time;
  const bool ok = scene_->loadFromFile(name);
  // Services are told even when the file could not be read, because the old scene is gone either
  // way.
  for (auto& s : services_) s->sceneLoaded(*scene_);
  if (ok) logMessage("scene loaded: " + name);
  return ok;
}

void Engine::requestSceneLoad(const std::string& name) { pendingScene_ = name; }

void Engine::replaceScene() {
  // The name is taken out before loading, so a request made during the load survives and is served
  // at the end of the next frame.
  const std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  loadSceneNow(name);
}

void Engine::physicsPhase(float scaledDelta) {
  physicsAccumulator_ += scaledDelta;
  const float step = time_.fixedDeltaTime;
  int steps = 0;
  const float frameDelta = time_.deltaTime;
  // The 1e-7 keeps rounding from delaying a step that is due. With a 0.02 step, frames of 1/60 s
  // give no step at first (0.0167), then one in the second frame (0.0333, leaving 0.0133).
  while (physicsAccumulator_ >= step - 1e-7 && steps < config_.maxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= step;
    ++steps;
    time_.inPhysicsStep = true;
    // Code run inside the step reads the step length as deltaTime; the frame's own value returns
    // below.
    time_.deltaTime = step;
    scene_->runPendingStarts();
    scene_->stepPhysics();
    for (auto& s : services_) s->physicsStep(step);
    routines_.resumePhysicsStep();
    time_.inPhysicsStep = false;
    time_.deltaTime = frameDelta;
  }
  // Falling behind: drop the backlog instead of spiralling.
  if (steps == config_.maxPhysicsStepsPerFrame) physicsAccumulator_ = std::min<double>(physicsAccumulator_, step);
}

void Engine::frame(float wallSeconds) {
  // The clamp holds for the headless step too: 2 frames per second asks for 0.5 s but gets 1/3 s
  // with the default maxDeltaTime.
  const float unscaled =
      std::clamp(config_.headless ? 1.0f / config_.framesPerSecond : wallSeconds, 0.0f, config_.maxDeltaTime);
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup += unscaled;
  time_.time += time_.deltaTime;
  routines_.beginFrame(time_.frameCount, time_.time, time_.unscaledTime);

  // 1. input
  for (auto& s : services_) s->pollInput();
  // 2. physics
  physicsPhase(time_.deltaTime);
  // 3. pointer
  for (auto& s : services_) s->pointerDispatch();
  // 4. frame
  scene_->runPendingStarts();
  scene_->stepFrame();
  // 5. routines
  scene_->runInvokes(time_.time);
  routines_.resumeFrameWaits();
  // 6. animation and IK
  for (auto& s : services_) s->animate(time_.deltaTime);
  // 7. late
  scene_->stepLate();
  // 8. draw
  for (auto& s : services_) s->draw();
  scene_->stepGui();
  // 9. end of frame
  routines_.resumeEndOfFrame();
  routines_.collect();
  // 10. destruction
  scene_->runDestroys(time_.time);
  // Routines of other owners that the destroyed ones awaited were stopped
  // just now: their cleanups are due in this frame too.
  routines_.collect();
  if (!pendingScene_.empty()) replaceScene();
  for (auto& s : services_) s->endFrame();
  // Counted last, so the whole frame sees the number that beginFrame was given.
  ++time_.frameCount;
}

void Engine::runFrames(std::int64_t count) {
  for (std::int64_t i = 0; i < count && !quitRequested(); ++i) frame();
}

void Engine::runSeconds(double seconds) {
  const double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end && !quitRequested()) frame();
}

bool Engine::quitRequested() const { return quitRequested_ || stopSignal() != 0; }

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  scene_->broadcastQuit();
}

}  // namespace eng
