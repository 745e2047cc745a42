/*
 * Flies a flame shot forward, brings it to rest and passes the bodies it meets to flameTouches.
 * timer stands for the flight and reaches zero by running out or by a contact in onTriggerEnter;
 * timer2 measures the whole life and ends the object. A resting flame therefore still handles
 * contacts until timer2 is spent.
 */
#include "game/combat/fire_bullet.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/combat/burning.h"
#include "game/combat/contact_names.h"
#include "game/manager/main.h"

namespace game {

namespace {

// Shots, shells and guns the flame passes, and the water volumes.
bool passesThrough(std::string_view name) {
  static constexpr std::array<std::string_view, 10> kThings = {
      "Explosion(Clone)", "GunFire(Clone)", "cartridge", "Bullet", "Ak-47",
      "UZI",              "Shotgun",        "M4_Rifle",  "M4_Rifile2", "Pistol"};
  for (std::string_view thing : kThings)
    if (name == thing) return true;
  return isWaterVolumeName(name);
}

}  // namespace

void FireBullet::fields(eng::FieldVisitor& v) {
  v("fw", fw);
  v("owner", owner);
  v("timer", timer);
  v("timer2", timer2);
  v("main", main);
}

void FireBullet::onStart() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
}

void FireBullet::onFrame() {
  const float dt = eng::engineTime().deltaTime;
  if (timer > 0) {
    transform().setPosition(transform().position() + fw * (dt * kMetresPerSecond));
    // Clamped so that exactly zero means at rest. An unhindered flight covers about 15 m.
    timer = std::max(0.0f, timer - dt);
  }
  if (timer2 > 0) {
    timer2 -= dt;
    return;
  }
  gameObject().scene().destroy(&gameObject());
}

void FireBullet::onTriggerEnter(eng::Collider& other) {
  if (passesThrough(other.gameObject().name())) return;
  eng::SceneObject& root = other.transform().root().gameObject();
  const std::string& name = root.name();
  // Tested before anything else about the root, so that the flame can leave the muzzle without
  // burning the player. Once timer is zero this exemption ends.
  if (timer > 0 && isPlayerBodyName(name)) return;
  if (!isBodyRootName(name)) {
    timer = 0;
    return;
  }
  if (Character* c = bodyCharacterOf(other.gameObject()))
    flameTouches(*c, main.get(), transform().forward(), thawedNo_);
}

void registerFireBullet(eng::ComponentRegistry& registry) { registry.add<FireBullet>("FireBullet"); }

}  // namespace game
