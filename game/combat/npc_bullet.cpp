/*
 * Moves a shot forward frame by frame until its time runs out, and decides on contact whether to
 * pass through, wound or end. firstFlag allows one wound; after it, a body counts as an obstacle
 * like a wall, even another collider of the same zombie.
 */
#include "game/combat/npc_bullet.h"

#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/contact_names.h"
#include "game/combat/projectile_hits.h"

namespace game {

namespace {

constexpr int kZombieKinds = 50;
// Negative, so projectileHitEffect() takes the puff's own particle duration.
constexpr float kParticleDuration = -1;

bool isShootersGun(const std::string& name) { return name == "Pistol" || name == "M4_Rifle"; }

}  // namespace

void NPCbullet::fields(eng::FieldVisitor& v) {
  v("fw", fw);
  v("owner", owner);
  v("timer", timer);
  v("firstFlag", firstFlag);
}

void NPCbullet::onStart() {
  firstFlag = true;
  timer = kLifeSeconds;
}

void NPCbullet::onFrame() { flyStraight(*this, fw, kMetresPerSecond, timer); }

void NPCbullet::onTriggerEnter(eng::Collider& other) {
  // A shot already due for destruction ignores further contacts, so it cannot leave a second puff.
  if (gameObject().destroyPending()) return;
  const std::string& name = other.gameObject().name();
  eng::SceneObject& root = other.transform().root().gameObject();
  if (isShootersGun(name) || isWaterVolumeName(name) || isShootersGun(root.name())) return;
  if (firstFlag && isBodyRootName(root.name())) {
    Character* c = root.getComponent<Character>();
    // Passing here leaves firstFlag set, so the wound is still available.
    if (!c || c->no == owner || c->type < kZombieKinds) return;
    c->getDamage3(owner, name, transform().position(), transform().forward(), static_cast<int>(kDamage), kDamage);
    firstFlag = false;
    return;
  }
  gameObject().scene().destroy(&gameObject());
  projectileHitEffect(gameObject(), kParticleDuration);
}

void registerNPCbullet(eng::ComponentRegistry& registry) { registry.add<NPCbullet>("NPCbullet"); }

}  // namespace game
