// The armed helicopter's three weapons: one shot of the selected one from
// the muzzle "gunFire". The riding row picks the weapon, checks the pause
// and the rounds, and plays the shot's sound.
#include <string>

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/bullet.h"
#include "game/combat/rocket.h"
#include "game/combat/time_bomb.h"
#include "game/manager/scene_util.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr int kRocket = 1;
constexpr int kBomb = 2;
constexpr float kSpreadDraw = 0.1f;
constexpr float kSpreadScale = 5;
constexpr float kBulletDamage = 50;
constexpr float kBulletSpeed = 60;

// A copy of the projectile template, or none (logged once, nothing spent).
eng::SceneObject* projectile(Character& shooter, const std::string& name, const eng::Vector3& at,
                             const eng::Quaternion& rotation) {
  if (!eng::currentScene().templateExists(name)) {
    reportPlayerMissing(shooter, "template " + name);
    return nullptr;
  }
  return instantiateNamed(name, at, rotation);
}

}  // namespace

void Character::heliFire() {
  // Drawn on every shot; only the gun's bullets start off the muzzle by it.
  eng::Vector3 spread;
  spread.x = eng::gameRandom().range(-kSpreadDraw, kSpreadDraw);
  spread.y = eng::gameRandom().range(-kSpreadDraw, kSpreadDraw);
  spread.z = eng::gameRandom().range(-kSpreadDraw, kSpreadDraw);
  spread *= kSpreadScale;
  eng::SceneObject* muzzleObject = gunfire.get();
  if (!muzzleObject) {
    reportPlayerMissing(*this, "gunFire");
    return;
  }
  const eng::Transform& muzzle = muzzleObject->transform();
  static const std::string kRocketTemplate = "Rocket";
  static const std::string kBombTemplate = "TimeBomb";
  static const std::string kBulletTemplate = "Bullet";
  if (weaponNo == kRocket) {
    eng::SceneObject* shot = projectile(*this, kRocketTemplate, muzzle.position(), muzzle.rotation());
    if (!shot) return;
    if (Rocket* rocket = shot->getComponent<Rocket>()) {
      rocket->fw = muzzle.forward();
      rocket->owner = no;
    }
    magazine -= 1;
  } else if (weaponNo == kBomb) {
    eng::SceneObject* shot = projectile(*this, kBombTemplate, muzzle.position(), muzzle.rotation());
    if (!shot) return;
    if (TimeBomb* bomb = shot->getComponent<TimeBomb>()) bomb->trigger = true;
    magazine -= 1;
  } else {
    eng::SceneObject* shot = projectile(*this, kBulletTemplate, muzzle.position() + spread, muzzle.rotation());
    if (!shot) return;
    if (bullet* b = shot->getComponent<bullet>()) {
      b->fw = muzzle.forward();
      b->owner = no;
      b->damage = kBulletDamage;
      b->speed = kBulletSpeed;
    }
    reload -= 1;
  }
}

}  // namespace game
