/*
 * Flies a bullet, widens its trigger and decides by name what a contact does. onStart stores the
 * manager, the capsule and the player's position, onFrame moves the bullet, and onTriggerEnter
 * runs a chain of tests. Their order matters: names to pass through and the player's bodies must
 * drop out before the general ending in strike(). firstFlag is the one-hit latch these branches
 * share; once it is false, a bullet waiting out a delayed removal deals no more damage.
 */
#include "game/combat/bullet.h"

#include <array>
#include <string_view>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/contact_names.h"
#include "game/combat/mime.h"
#include "game/combat/projectile_hits.h"
#include "game/combat/time_bomb.h"
#include "game/manager/main.h"
#include "game/world/goat.h"

namespace game {

namespace {

constexpr float kStartRadius = 0.05f;
constexpr float kFullRadius = 0.2f;
constexpr float kGoatDamage = 5;
constexpr float kKnock = 5;
constexpr float kAfterHitSeconds = 0.2f;
constexpr float kAfterWindowSeconds = 0.5f;
constexpr float kPuffSeconds = 2;
constexpr int kPlayer = 2;

// Its own effects (copies keep or drop "(Clone)"), shells, other bullets and
// the guns themselves.
bool passedThrough(std::string_view name) {
  // Names are compared whole, so a copy with another suffix would not pass.
  static constexpr std::array<std::string_view, 13> kPassed = {
      "Explosion(Clone)", "Explosion", "GunFire(Clone)", "GunFire", "cartridge", "Bullet", "Ak-47",
      "UZI",              "Shotgun",   "Revolver",       "M4_Rifle", "M4_Rifile2", "Pistol"};
  for (std::string_view p : kPassed)
    if (p == name) return true;
  return isWaterVolumeName(name);
}

// For a level shot the two parts of 5 add up to about 7.1, aimed 45 degrees upward.
void knock(eng::Rigidbody& body, eng::Vector3 forward) {
  body.addForce(forward * kKnock + eng::Vector3::up() * kKnock, eng::ForceMode::Impulse);
}

}  // namespace

void bullet::fields(eng::FieldVisitor& v) {
  v("fw", fw);
  v("owner", owner);
  v("damage", damage);
  v("timer", timer);
  v("ps", ps);
  v("firstFlag", firstFlag);
  v("shootPos", shootPos);
  v("main", main);
  v("gm", gm);
  v("speed", speed);
  v("col", col);
}

void bullet::onStart() {
  // The player's place is taken whoever fired, so a helicopter's shot is also judged near or far
  // from the player.
  if (const Character* player = Main::rosterCharacter(kPlayer)) shootPos = player->transform().position();
  timer = kLifeSeconds;
  firstFlag = true;
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
  col = gameObject().getComponent<eng::CapsuleCollider>();
  if (eng::CapsuleCollider* capsule = col.get()) capsule->setRadius(kStartRadius);
}

void bullet::onFrame() {
  if (!flyStraight(*this, fw, speed, timer)) return;
  // The radius grows by one metre per second, so 0.05 reaches 0.2 after 0.15 s. The test comes
  // before the step, so the last step can pass 0.2 by less than one frame's time.
  if (eng::CapsuleCollider* capsule = col.get(); capsule && capsule->radius() < kFullRadius)
    capsule->setRadius(capsule->radius() + eng::engineTime().deltaTime);
}

void bullet::onTriggerEnter(eng::Collider& other) {
  eng::SceneObject& touched = other.gameObject();
  const std::string& name = touched.name();
  std::string line = "b other=";
  line += name;
  eng::logMessage(line);
  if (gameObject().destroyPending()) return;
  if (name == "glass") {
    strike();
    return;
  }
  if (passedThrough(name)) return;
  eng::SceneObject& root = other.transform().root().gameObject();
  const std::string& rootName = root.name();
  eng::Scene& scene = gameObject().scene();
  if (rootName == "goat" && firstFlag) {
    firstFlag = false;
    if (Goat* goat = root.getComponent<Goat>()) goat->getDamage(kGoatDamage, transform().position());
    scene.destroy(&gameObject(), kAfterHitSeconds);
    return;
  }
  // Past this line the bullet is known to be unspent, so the branches below need not test
  // firstFlag again.
  if (isPlayerBodyName(rootName) || !firstFlag) return;
  if (name == "TimeBomb" || name == "BigTimeBomb") {
    if (TimeBomb* bomb = touched.getComponent<TimeBomb>()) bomb->Explore();
    firstFlag = false;
    scene.destroy(&gameObject());
    return;
  }
  if (name == "Mine" || name == "BigMine") {
    if (Mime* mine = touched.getComponent<Mime>()) {
      // Zeroed before the call so that Explore() finds no safety time left.
      mine->safetyTimer = 0;
      mine->Explore();
    }
    firstFlag = false;
    scene.destroy(&gameObject());
    return;
  }
  if (isWindowName(name)) {
    firstFlag = false;
    shatterWindow(*this, touched, main.get());
    scene.destroy(&gameObject(), kAfterWindowSeconds);
    return;
  }
  // A part named "shield" falls through to the end: the bullet bursts on it and the bearer takes
  // no damage from it here.
  if (name != "shield" && (rootName == "npc" || rootName == "Sakura" || rootName == "Naoko")) {
    Character* victim = root.getComponent<Character>();
    // Returns with firstFlag still true, so the bullet flies on and can hit something else.
    if (victim && victim->isMobile) return;
    if (victim) {
      // Both damage calls return at once while timer3 is above 0; clearing it lets shots in quick
      // succession all count.
      victim->timer3 = 0;
      const eng::Vector3 at = transform().position();
      // Measures from the player's place at the bullet's start to the victim's place now; exactly
      // 30 m already takes the far rule.
      const float from = (shootPos - victim->transform().position()).magnitude();
      if (from >= kFarShot)
        victim->getDamage2b(owner, name, at, transform().forward(), damage, damage);
      else
        victim->getDamage2(owner, name, at, transform().forward(), damage, damage);
    }
    firstFlag = false;
    scene.destroy(&gameObject(), kAfterHitSeconds);
    return;
  }
  if (name == "ZomOyaji_head") {
    if (eng::Rigidbody* head = touched.getComponent<eng::Rigidbody>()) knock(*head, transform().forward());
    firstFlag = false;
    scene.destroy(&gameObject(), kAfterHitSeconds);
    if (main && Main::BloodOk) main->playSound(main->se6);
    return;
  }
  // Scenery without a rigidbody and kinematic bodies get no knock but still end the bullet.
  if (eng::Rigidbody* body = other.attachedRigidbody(); body && !body->isKinematic()) knock(*body, transform().forward());
  strike();
}

void bullet::strike() {
  firstFlag = false;
  gameObject().scene().destroy(&gameObject());
  gm = projectileHitEffect(gameObject(), kPuffSeconds);
}

void registerBullet(eng::ComponentRegistry& registry) { registry.add<bullet>("bullet"); }

}  // namespace game
