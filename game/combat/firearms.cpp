// The character's side of shooting: taking aim, one shot of the held gun
// with its projectiles, shells and muzzle flash, dropping the gun, and the
// delayed pick-up into the hand. Aiming off is in aim_weapon_off.cpp.
#include <array>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/firearms.h"
#include "game/character/walk_support.h"
#include "game/combat/bullet.h"
#include "game/combat/fire_bullet.h"
#include "game/combat/rocket.h"
#include "game/combat/weapon.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr int kHelicopter = 4;
constexpr int kHelicopterRounds = 300;
constexpr int kHelicopterMagazines = 10;
constexpr int kShotgunPellets = 4;
constexpr float kFlashAhead = 1;
constexpr float kFlashSeconds = 0.6f;
constexpr float kShellSeconds = 6;
constexpr float kShellSide = 0.05f;

constexpr std::array<std::string_view, 4> kPistols = {"flamegun", "Pistol", "Revolver", "UZI"};

struct BulletShot {
  float damage;
  float speed;
  bool shell;
};

// The bullet guns by name; the general row serves "Mk98" (45 m/s) and every
// other rifle (40 m/s).
BulletShot bulletShotOf(const std::string& gun) {
  // The values are damage, speed and whether a shell is thrown out. The damage is per projectile,
  // so a Shotgun round of four pellets carries 4 x 20 = 80.
  if (gun == "Shotgun" || gun == "Pistol") return {20, 25, true};
  if (gun == "UZI") return {16, 30, true};
  if (gun == "Revolver") return {45, 30, false};
  return {50, gun == "Mk98" ? 45.0f : 40.0f, true};
}

// Symmetric about zero: spread(0.1f) lies between -0.1 and 0.1.
float spread(float half) { return eng::gameRandom().range(-half, half); }

const std::string& heldName(const eng::ObjectRef& item) {
  // The function returns a reference, so the empty name must outlive the call; a local string
  // would leave the caller with a dangling one.
  static const std::string none;
  const eng::SceneObject* o = item.get();
  return o ? o->name() : none;
}

weapon* weaponRecordOf(const eng::ObjectRef& item) {
  eng::SceneObject* o = item.get();
  return o ? o->getComponent<weapon>() : nullptr;
}

}  // namespace

// Decides by the item's name alone, and the answer picks the aiming pose. An empty hand counts as
// no pistol.
bool Character::isPistol() const {
  const std::string& name = heldName(holdItem);
  for (std::string_view p : kPistols)
    if (p == name) return true;
  return false;
}

void Character::AimWeaponOn() {
  Main::isGunUse = true;
  // At the helicopter's controls the gun belongs to the vehicle, so the muzzle is looked up there,
  // the counts are fixed, and the aiming pose is left untouched.
  if (isMobile && mobileNo == kHelicopter) {
    gunfire = Mobile ? FindDeep(Mobile.get(), "gunFire") : nullptr;
    reload = kHelicopterRounds;
    magazine = kHelicopterMagazines;
  } else {
    const bool pistol = isPistol();
    if (eng::Animator* animator = animatorOf(*this)) {
      // The two flags are set as opposites, so a change from rifle to pistol leaves no old pose
      // switched on.
      animator->setBool("Aim", !pistol);
      animator->setBool("AimP", pistol);
    }
    eng::SceneObject* held = holdItem.get();
    eng::Transform* muzzle = held ? held->transform().find("gunFire") : nullptr;
    gunfire = muzzle ? &muzzle->gameObject() : nullptr;
    // reload and magazine are the character's copies of the gun's own record. An item without a
    // record leaves them at their earlier values.
    if (const weapon* record = weaponRecordOf(holdItem)) {
      reload = record->bullets;
      magazine = record->magazine;
    }
  }
  for (eng::SceneObject* image : {crosshair.get(), crosshair2.get()})
    if (image) image->setActive(true);
}

void Character::fire() {
  weapon* record = weaponRecordOf(holdItem);
  eng::SceneObject* muzzle = gunfire.get();
  const eng::SceneObject* aim = gunTarget.get();
  // The copy and the gun's record must both show a round left, so neither can fall below zero
  // through the decrements at the end.
  if (!isAimWeapon() || reload < 1 || !record || record->bullets < 1) return;
  if (!muzzle || !aim) {
    // Static, so the warning is logged once per run for all characters together, not at each pull
    // of the trigger.
    static bool noted = false;
    if (!noted) eng::logWarning("fire: no muzzle or aim point bound; the shot is not fired");
    noted = true;
    return;
  }
  const eng::Vector3 uziOffset(spread(0.1f), spread(0.1f), spread(0.1f));
  const eng::Transform& gun = muzzle->transform();
  const eng::SceneObject* camera = cameraTransform.get();
  // A negative dot product means the character faces towards the camera: forward (0, 0, 1) against
  // (0, 0, -1) gives -1. The shot then follows the barrel instead of going to the aim point.
  const bool facingCamera = camera && eng::Vector3::dot(transform().forward(), camera->transform().forward()) < 0;
  const eng::Vector3 direction =
      facingCamera ? gun.forward() : (aim->transform().position() - gun.position()).normalized();
  const std::string& name = heldName(holdItem);

  // Creates a projectile and fills in direction and owner if it is a Rocket or a FireBullet. An
  // ordinary bullet also needs damage and speed, which shoot adds.
  auto launch = [&](const char* templateName, eng::Vector3 at) -> eng::SceneObject* {
    eng::SceneObject* shot = instantiateNamed(templateName, at, gun.rotation());
    if (!shot) return nullptr;
    if (Rocket* rocket = shot->getComponent<Rocket>()) {
      rocket->fw = direction;
      rocket->owner = no;
    }
    if (FireBullet* flame = shot->getComponent<FireBullet>()) {
      flame->fw = direction;
      flame->owner = no;
    }
    return shot;
  };
  auto shoot = [&](eng::Vector3 at, const BulletShot& kind) {
    eng::SceneObject* shot = launch("Bullet", at);
    bullet* b = shot ? shot->getComponent<bullet>() : nullptr;
    if (!b) return;
    b->fw = direction;
    b->owner = no;
    b->damage = kind.damage;
    b->speed = kind.speed;
  };

  if (name == "RocketLauncher") {
    launch("Rocket", gun.position());
  } else if (name == "flamegun") {
    launch("FireBullet", gun.position());
  } else {
    const BulletShot kind = bulletShotOf(name);
    const int pellets = name == "Shotgun" ? kShotgunPellets : 1;
    // One round is used however many pellets fly, because the counts are lowered after the loop: a
    // Shotgun with 5 bullets has 4 afterwards.
    for (int i = 0; i < pellets; ++i) {
      eng::Vector3 at = gun.position();
      // The scatter moves the starting points, not the direction, so the pellets fly parallel to
      // each other.
      if (name == "Shotgun") at += eng::Vector3(spread(0.35f), spread(0.2f), spread(0.2f));
      if (name == "UZI") at += uziOffset;
      shoot(at, kind);
      if (kind.shell) cartridge(muzzle->transform());
    }
  }
  // Lowered together, so that the character's copy keeps in step with the gun's record.
  record->bullets -= 1;
  reload -= 1;
  if (eng::SceneObject* flash = instantiateNamed(ps3, gun.position() + direction * kFlashAhead,
                                                 eng::Quaternion::identity()))
    flash->scene().destroy(flash, kFlashSeconds);
}

void Character::cartridge(eng::Transform& gun) {
  const std::string& name = heldName(holdItem);
  if (name == "Revolver") return;
  // The shell appears behind the muzzle, roughly where the gun ejects it: 0.15 m back on the short
  // guns and 0.5 m on the long ones.
  const float back = (name == "Pistol" || name == "UZI") ? 0.15f : 0.5f;
  const eng::Vector3 at = gun.position() - gun.forward() * back + gun.right() * kShellSide;
  eng::SceneObject* shell = instantiateNamed("cartridge", at, gun.rotation());
  if (!shell) return;
  if (auto* body = shell->getComponent<eng::Rigidbody>()) {
    // Up and right count equally, so the shell flies off diagonally, with a slight random drift
    // forwards or backwards.
    const eng::Vector3 kick = gun.up() + gun.right() + gun.forward() * spread(0.1f);
    body->addForce(kick * eng::gameRandom().range(0.3f, 0.5f), eng::ForceMode::Impulse);
  }
  shell->scene().destroy(shell, kShellSeconds);
}

void Character::gunDrop() {
  if (!holdItem || !isAimWeapon()) return;
  if (main) playSound(main->se22);
  // This ItemDrop overload is a routine and must be started to take effect. isAimWeapon is checked
  // above, before the item leaves the hand.
  startRoutine(ItemDrop(false).named("ItemDrop"));
  if (eng::Animator* animator = animatorOf(*this)) {
    // Both flags are cleared, so there is no need to know which pose the gun had used.
    animator->setBool("Aim", false);
    animator->setBool("AimP", false);
  }
}

void Character::itemPickup() { itemEquipRightHand(holdItem.get()); }

void registerFirearms(eng::ComponentRegistry& registry) {
  // Makes these methods callable by name. The cast is needed to choose the NPCfire overload that
  // takes no arguments.
  registry.extend<Character>("Character")
      .method("itemPickup", &Character::itemPickup)
      .method("NPCfire", static_cast<void (Character::*)()>(&Character::NPCfire));
}

}  // namespace game
