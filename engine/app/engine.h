#pragma once
// The engine: one scene, its clocks, routines and services, and the frame.
//
// One frame, in this order (Engine::frame is the one place that says so):
//   1. input        services poll devices or injected input
//   2. physics      zero or more fixed steps of fixedDeltaTime (scaled time
//                   accumulates; at most maxPhysicsStepsPerFrame): pending second
//                   steps, behaviours' onPhysicsStep, the simulation and its
//                   contact callbacks, routines waiting for the physics step
//   3. pointer      UI pointer dispatch
//   4. frame        pending second steps, then every behaviour's onFrame
//   5. routines     delayed calls, then routines waiting for frames, time or a predicate
//   6. animation    poses and the IK pass
//   7. late         onLateFrame
//   8. draw         visibility (onWillDraw) and drawing, then onGui
//   9. end of frame routines waiting for the end of the frame, then stopped
//                   routines' stop cleanups and their release
//  10. destruction  objects and components destroyed this frame, then the stop
//                   cleanups of routines their going stopped; a requested
//                   scene load happens here
// A behaviour created during a phase has its second step before its first
// step of a later phase (never in the middle of the phase it was created in).
//
// Clocks: headless engines step every clock by the fixed frame step
// (1 / fps) whatever the wall clock does; the window build passes the measured
// frame time. Frame time is clamped to maxDeltaTime.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/service.h"
#include "engine/core/time.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene.h"

namespace eng {

struct EngineConfig {
  bool headless = true;
  float framesPerSecond = 60;  // headless frame step
  std::uint32_t seed = 1;
  float fixedDeltaTime = 0.02f;
  float maxDeltaTime = 1.0f / 3.0f;
  int maxPhysicsStepsPerFrame = 8;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (the most recently constructed live one).
  static Engine& current();
  static bool exists();

  const EngineConfig& config() const { return config_; }
  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  RoutineRunner& routines() { return routines_; }

  // Services, stepped in the order added. The engine owns them.
  template <class T>
  T* addService(std::unique_ptr<T> service) {
    T* raw = service.get();
    services_.push_back(std::move(service));
    return raw;
  }
  template <class T>
  T* service() const {
    for (const auto& s : services_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Loads a scene file (assets/scenes/<name>.json) now, replacing the current
  // scene; objects kept through scene loads stay (Scene::keepThroughSceneLoads).
  // Returns false, leaving an empty scene (but for those), when it cannot be read.
  bool loadSceneNow(const std::string& name);
  // Asks for a scene load at the end of this frame (retry, menu scene).
  void requestSceneLoad(const std::string& name);
  void requestSceneReload() { requestSceneLoad(scene_->name()); }

  // One frame. Headless engines ignore `wallSeconds` and use the fixed step.
  void frame(float wallSeconds = 0);
  void runFrames(std::int64_t count);
  void runSeconds(double seconds);

  // Asks the run to stop at the end of this frame (stop_rule.h). Also true
  // once a stop signal came, when the executable installed their handlers.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const;
  // Calls onQuit on the behaviours (once).
  void shutdown();

 private:
  void physicsPhase(float scaledDelta);
  void replaceScene();

  EngineConfig config_;
  Time time_;
  RoutineRunner routines_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<EngineService>> services_;
  double physicsAccumulator_ = 0;
  std::string pendingScene_;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  Engine* previous_ = nullptr;
};

// Shorthands for the current engine.
inline Time& engineTime() { return Engine::current().time(); }
inline Scene& currentScene() { return Engine::current().scene(); }

}  // namespace eng
