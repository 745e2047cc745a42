/*
 * Ends an explosive shot at its first contact and passes the hit on. onStart looks up the manager,
 * which may be none and is handed to shatterWindow; onTriggerEnter logs, makes the puff, then
 * deals with cars and windows by the touched object's own name.
 */
#include "game/combat/bullet2.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/combat/projectile_hits.h"
#include "game/manager/main.h"
#include "game/world/car.h"

namespace game {

namespace {
constexpr float kPuffSeconds = 2;
constexpr float kCarHit = 5;
constexpr float kAfterWindowSeconds = 0.2f;
}  // namespace

void bullet2::fields(eng::FieldVisitor& v) {
  v("ps", ps);
  v("gm", gm);
  v("main", main);
}

void bullet2::onStart() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
}

void bullet2::onTriggerEnter(eng::Collider& other) {
  eng::SceneObject& touched = other.gameObject();
  const std::string& name = touched.name();
  std::string line = "b2 other=";
  line += name;
  eng::logMessage(line);
  if (gameObject().destroyPending()) return;  // it has ended already
  // Made before the branches, so the puff appears whatever was touched.
  gm = projectileHitEffect(gameObject(), kPuffSeconds);
  // There is no return here: a car hit goes on to the undelayed destroy below, with or without a
  // Car component.
  if (name == "Car" || name == "Car2")
    if (Car* car = touched.getComponent<Car>()) car->fire(transform().forward(), kCarHit);
  if (isWindowName(name)) {
    shatterWindow(*this, touched, main.get());
    gameObject().scene().destroy(&gameObject(), kAfterWindowSeconds);
    return;
  }
  gameObject().scene().destroy(&gameObject());
}

void registerBullet2(eng::ComponentRegistry& registry) { registry.add<bullet2>("bullet2"); }

}  // namespace game
