/*
 * Runs an armed mine's safety time down frame by frame, so that Explore() can compare it with
 * zero.
 */
#include "game/combat/mime.h"

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"

namespace game {

void Mime::fields(eng::FieldVisitor& v) {
  v("main", main);
  v("safetyTimer", safetyTimer);
  v("trigger", trigger);
}

void Mime::onStart() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
  trigger = false;
}

void Mime::onFrame() {
  // The timer stops at its first value below zero, which Explore() accepts since it refuses values
  // above zero.
  if (trigger && safetyTimer >= 0) safetyTimer -= eng::engineTime().deltaTime;
}

void registerMime(eng::ComponentRegistry& registry) { registry.add<Mime>("Mime").method("Explore", &Mime::Explore); }

}  // namespace game
