/*
 * Carries a shot along a straight line and turns each contact into one of three outcomes: fly on,
 * set off the bomb or mine it touched, or blow up. onStart caches the two managers, onFrame moves
 * and ages the rocket, and the trigger and collision callbacks lead to Explore. That hands the
 * blast itself to blast() and afterwards sets fire to the cars near the point of impact.
 */
#include "game/combat/rocket.h"

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/combat/blast.h"
#include "game/combat/contact_names.h"
#include "game/combat/mime.h"
#include "game/combat/time_bomb.h"
#include "game/manager/main.h"
#include "game/world/car.h"
#include "game/world/car_ai.h"

namespace game {

namespace {

constexpr float kLifeSeconds = 20;
constexpr float kMetresPerSecond = 15;
constexpr float kCarReach = 4.5f;
constexpr float kCarFire = 30;

bool passesThrough(const std::string& root) {
  return root == "RocketLauncher" || (isPlayerBodyName(root) && root != "f05_h_satomi");
}

}  // namespace

void Rocket::fields(eng::FieldVisitor& v) {
  v("fw", fw);
  v("owner", owner);
  v("timer", timer);
  v("ps", ps);
  v("firstFlag", firstFlag);
  v("main", main);
  v("carAI", carAI);
}

void Rocket::onStart() {
  eng::Scene& scene = gameObject().scene();
  if (eng::SceneObject* manager = scene.find("/Main")) main = manager->getComponent<Main>();
  firstFlag = true;
  timer = kLifeSeconds;
  if (eng::SceneObject* traffic = scene.find("/CarAI")) carAI = traffic->getComponent<CarAI>();
  // Shared by all rockets, so the warning is logged once and not for each shot.
  static bool missingNoted = false;
  if (!carAI && !missingNoted) {
    missingNoted = true;
    eng::logWarning("Rocket: no traffic manager at /CarAI; blasts reach no car");
  }
}

void Rocket::onFrame() {
  const float dt = eng::engineTime().deltaTime;
  // fw scales the step, so it has to be of unit length: a 0.02 s frame moves the rocket 0.3 m.
  transform().setPosition(transform().position() + fw * (dt * kMetresPerSecond));
  timer -= dt;
  // Running out of life removes the rocket without a blast.
  if (timer <= 0) gameObject().scene().destroy(&gameObject());
}

void Rocket::onTriggerEnter(eng::Collider& other) {
  if (isWaterVolumeName(other.gameObject().name())) return;
  eng::SceneObject& root = other.transform().root().gameObject();
  const std::string& name = root.name();
  if (passesThrough(name)) return;
  // Once a character has been struck this block is skipped, and a bomb or mine then leads to the
  // Explore() at the end.
  if (firstFlag) {
    if (name == "TimeBomb" || name == "BigTimeBomb") {
      if (TimeBomb* bomb = root.getComponent<TimeBomb>()) bomb->Explore();
      return;
    }
    if (name == "Mine" || name == "BigMine") {
      if (Mime* mine = root.getComponent<Mime>()) mine->Explore();
      return;
    }
    if (name == "npc" || name == "Sakura" || name == "Naoko") {
      Explore();
      firstFlag = false;
      return;
    }
  }
  Explore();
}

// No name is filtered here: a solid contact explodes even where the trigger callback would let the
// rocket pass.
void Rocket::onCollisionEnter(const eng::Collision& collision) {
  Explore();
  if (collision.gameObject && collision.gameObject->name() == "Car") eng::logMessage("car hit");
}

void Rocket::Explore() {
  if (gameObject().destroyPending()) return;  // it has gone off
  // Read before blast() is handed the object, so the car distances start from the point of impact.
  const eng::Vector3 at = transform().position();
  blast(gameObject(), kRocketBlast, main.get());
  const CarAI* traffic = carAI.get();
  if (!traffic) return;
  for (const eng::ObjectRef& entry : traffic->cars) {
    eng::SceneObject* car = entry.get();
    // Measured to the car's own position, not its hull: at 4 m it burns, at 5 m it doesn't.
    // Entries whose car is gone are skipped.
    if (!car || (car->transform().position() - at).magnitude() > kCarReach) continue;
    if (Car* record = car->getComponent<Car>()) record->fire(fw, kCarFire);
  }
}

void registerRocket(eng::ComponentRegistry& registry) {
  registry.add<Rocket>("Rocket").method("Explore", &Rocket::Explore);
}

}  // namespace game
