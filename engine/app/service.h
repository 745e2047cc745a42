#pragma once
// Engine services (physics, navigation, animation, UI, rendering, audio,
// input, window) plug into the frame through these hooks. The engine calls
// every service's hook of a phase in the order the services were added.
namespace eng {

class Scene;

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual const char* serviceName() const = 0;

  // Phase 1: read devices (or injected test input) into the input state.
  virtual void pollInput() {}
  // Inside each physics step, after the behaviours' onPhysicsStep: simulate
  // `dt` seconds and deliver contact callbacks.
  virtual void physicsStep(float /*dt*/) {}
  // After the physics steps: pointer events to UI elements.
  virtual void pointerDispatch() {}
  // After the routine phase: poses, then the IK pass (each animator calls
  // onIK on the behaviours of its own object for the layers that ask for it).
  virtual void animate(float /*dt*/) {}
  // After the late steps: visibility (Scene::stepWillDraw) and drawing.
  virtual void draw() {}
  // Last thing in a frame, after destruction.
  virtual void endFrame() {}
  // Around scene loads: before the old scene's objects go, after the new one's
  // first steps ran.
  virtual void sceneUnloading(Scene&) {}
  virtual void sceneLoaded(Scene&) {}
};

}  // namespace eng
