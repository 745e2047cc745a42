#pragma once
// Components and behaviours: what an object carries.
//
// A Component is data on one SceneObject (colliders, renderers, the game's
// records). A Behaviour is a component with steps. The engine calls, per
// behaviour:
//   onCreate()       first step: when its object first exists active. For the
//                    objects of a loaded scene every onCreate runs before any
//                    onStart; for an instantiated object it runs inside
//                    instantiate, before instantiate returns.
//   onEnable()       after onCreate, and whenever it becomes enabled and active again.
//   onStart()        second step, once, deferred to just before the behaviour's
//                    first physics or per-frame step, so that a spawner can set
//                    fields between instantiate and it.
//   onFrame()        per-frame step;  onLateFrame() late step;  onPhysicsStep() physics step.
//   onDisable()      when disabled, deactivated or destroyed.
//   onDestroy()      when destroyed (end of frame, or scene unload).
//   contact hooks    filled by the physics service, once per physics step for "stay".
//                    A behaviour hears only the hooks its type overrides (see
//                    contactHooks()); the others are never called.
//   onControllerHit  a character controller on its object touched a collider while moving.
//   onParticleCollision  a colliding particle of a particle system on its object hit
//                    the collider of `other` (particle_system.h).
//   onIK(layer)      the animation IK pass, after poses and before late steps, for
//                    the behaviours on an animator's own object.
//   onWillDraw()     when a renderer of its object is inside the main camera's view.
//   onGui()          immediate-mode GUI, once a frame after drawing.
//   onQuit(), onPause(paused)   application hooks: quitting, and the window
//                    minimised (true) or restored (false).
// Steps run only for behaviours that are enabled, on active objects, past onStart.
// `enabled` gates the steps only: disabling a behaviour keeps its routines;
// deactivating its object stops them.
//
// Scene-settable fields are declared once in fields(); the scene loader, the
// cloner and the record writers all use that list.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/routine/routine.h"
#include "engine/scene/component_list.h"
#include "engine/scene/handle.h"

namespace eng {

class SceneObject;
class Transform;
class FieldVisitor;
class Collider;
struct Collision;
struct ControllerHit;

class Component : public Handled {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& gameObject() const { return *object_; }
  Transform& transform() const;
  // The registered type name ("Main", "BoxCollider"), or "Component" for an
  // unregistered type.
  std::string typeName() const;

  virtual void fields(FieldVisitor&) {}

  // Components that are not behaviours may still react to their object's
  // activation (renderers leave the draw list, colliders leave the physics world).
  virtual void onAttach() {}
  virtual void onObjectActiveChanged(bool /*activeInHierarchy*/) {}
  virtual void onDetach() {}

  bool destroyPending() const { return destroyPending_; }

  // This component as a behaviour, or nullptr (cheaper than a dynamic_cast in
  // per-frame passes).
  virtual Behaviour* asBehaviour() { return nullptr; }

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool destroyPending_ = false;
  bool detached_ = false;  // onDetach has run
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  ~Behaviour() override = default;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an active object and not being destroyed.
  bool isActiveAndEnabled() const;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onControllerHit(const ControllerHit&) {}
  virtual void onParticleCollision(SceneObject& /*other*/) {}
  virtual void onIK(int /*layer*/) {}
  virtual void onWillDraw() {}
  virtual void onGui() {}
  virtual void onQuit() {}
  virtual void onPause(bool /*paused*/) {}

  // Routines. startRoutine runs the first step now and returns the routine.
  Routine startRoutine(Routine routine);
  void stopRoutine(Routine& routine) { routine.stop(); }
  void stopAllRoutines();

  // Delayed calls of methods registered by name for this behaviour's type
  // (ComponentRegistry). Times are scaled seconds; they run in the routine
  // phase. Destroying the behaviour cancels them. An unknown name logs once.
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float rate);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking() const;
  bool isInvoking(std::string_view method) const;

  bool created() const { return created_; }
  bool started() const { return started_; }

  // The contact hooks this behaviour overrides (ContactHook bits), so that
  // the physics service spends nothing on contacts nobody hears. Set by
  // addComponent<T> and the registry's factories from the type; a behaviour
  // made any other way hears them all.
  enum ContactHook : std::uint8_t {
    kTriggerEnterHook = 1,
    kTriggerStayHook = 2,
    kTriggerExitHook = 4,
    kCollisionEnterHook = 8,
    kCollisionStayHook = 16,
    kCollisionExitHook = 32,
    kAllContactHooks = 63,
  };
  std::uint8_t contactHooks() const { return contactHooks_; }
  void setContactHooks(std::uint8_t hooks) { contactHooks_ = hooks; }
  // Whether this behaviour's type overrides onWillDraw, set the same way (a
  // behaviour made any other way hears it), so that a render service that
  // draws nothing tests only the renderers someone listens to.
  bool hearsWillDraw() const { return hearsWillDraw_; }
  void setHearsWillDraw(bool on) { hearsWillDraw_ = on; }

  Behaviour* asBehaviour() final { return this; }

 private:
  friend class SceneObject;
  friend class Scene;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  std::uint8_t contactHooks_ = kAllContactHooks;
  bool hearsWillDraw_ = true;
  std::size_t stepSlot_ = ComponentListBase::kNotListed;  // place in the scene's stepping list
};

// The contact hooks type T overrides: a hook T names as Behaviour's own is
// not overridden; one declared anywhere below Behaviour, or hidden from view,
// counts as overridden.
template <class T>
constexpr std::uint8_t contactHooksOf() {
  using B = Behaviour;
  std::uint8_t hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::onTriggerEnter), void (B::*)(Collider&)>; })
    hooks |= B::kTriggerEnterHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::onTriggerStay), void (B::*)(Collider&)>; })
    hooks |= B::kTriggerStayHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::onTriggerExit), void (B::*)(Collider&)>; })
    hooks |= B::kTriggerExitHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::onCollisionEnter), void (B::*)(const Collision&)>; })
    hooks |= B::kCollisionEnterHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::onCollisionStay), void (B::*)(const Collision&)>; })
    hooks |= B::kCollisionStayHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::onCollisionExit), void (B::*)(const Collision&)>; })
    hooks |= B::kCollisionExitHook;
  return hooks;
}

// Whether type T overrides onWillDraw (the same rule as contactHooksOf).
template <class T>
constexpr bool hearsWillDrawOf() {
  return !requires { requires std::is_same_v<decltype(&T::onWillDraw), void (Behaviour::*)()>; };
}

// Marks a newly made component with the hooks its type overrides (behaviours only).
template <class T>
void noteOverriddenHooks(T& component) {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    component.setContactHooks(contactHooksOf<T>());
    component.setHearsWillDraw(hearsWillDrawOf<T>());
  }
}

}  // namespace eng
