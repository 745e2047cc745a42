/*
 * Forwards a behaviour's requests to its scene and to the engine's routine runner, both reached
 * through gameObject(). That dereferences the object pointer, so a component must be attached
 * before these calls.
 */
#include "engine/scene/component.h"

#include <typeinfo>

#include "engine/app/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace eng {

std::string Component::typeName() const {
  // typeid on the dereferenced this yields the most derived type, so one base method serves every
  // component.
  const auto* entry = ComponentRegistry::instance().find(typeid(*this));
  return entry ? entry->name : "Component";
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyPending() && gameObject().activeInHierarchy() && !gameObject().destroyPending();
}

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  SceneObject& o = gameObject();
  // Here only the flag changes; the scene is not notified.
  if (o.scene().loading() || !o.activeInHierarchy()) return;
  if (on)
    o.scene().behaviourBecameActive(*this);
  else
    o.scene().behaviourBecameInactive(*this, false);
}

Routine Behaviour::startRoutine(Routine routine) {
  // The first step runs inside start, so the returned routine may already be finished. A refused
  // start is not reported.
  gameObject().scene().engine().routines().start(routine, this);
  return routine;
}

void Behaviour::stopAllRoutines() { gameObject().scene().engine().routines().stopAll(this); }

void Behaviour::invoke(std::string_view method, float delay) {
  gameObject().scene().addInvoke(*this, std::string(method), delay, 0);
}

void Behaviour::invokeRepeating(std::string_view method, float delay, float rate) {
  // A rate of -2 becomes 0, the value invoke passes.
  gameObject().scene().addInvoke(*this, std::string(method), delay, rate > 0 ? rate : 0);
}

void Behaviour::cancelInvoke() { gameObject().scene().cancelInvokes(*this); }
void Behaviour::cancelInvoke(std::string_view method) {
  // An empty name cancels nothing.
  if (!method.empty()) gameObject().scene().cancelInvokes(*this, method);
}
bool Behaviour::isInvoking() const { return gameObject().scene().isInvoking(*this); }
bool Behaviour::isInvoking(std::string_view method) const {
  return !method.empty() && gameObject().scene().isInvoking(*this, method);
}

}  // namespace eng
