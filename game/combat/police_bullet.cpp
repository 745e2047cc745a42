/*
 * Flies a shot straight and sorts what it touches into things to pass, one victim to wound, and
 * obstacles that end it with a puff. firstFlag drops with the wound, so the victim's other
 * colliders cannot be hurt in the moment before the shot vanishes.
 */
#include "game/combat/police_bullet.h"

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

constexpr float kAfterHitSeconds = 0.2f;
constexpr float kPuffSeconds = 2;
constexpr int kPush = 30;

bool passedThrough(const std::string& name) {
  return isWaterVolumeName(name) || name == "M4_Rifile2" || name == "M4_Rifile" || name == "PoliceBullet";
}

// An empty reference matches no name.
bool isNamed(const eng::ObjectRef& object, const std::string& name) {
  const eng::SceneObject* o = object.get();
  return o && o->name() == name;
}

}  // namespace

void PoliceBullet::fields(eng::FieldVisitor& v) {
  v("fw", fw);
  v("owner", owner);
  v("timer", timer);
  v("ps", ps);
  v("firstFlag", firstFlag);
}

void PoliceBullet::onStart() { timer = kLifeSeconds; }

void PoliceBullet::onFrame() { flyStraight(*this, fw, kMetresPerSecond, timer); }

void PoliceBullet::onTriggerEnter(eng::Collider& other) {
  if (gameObject().destroyPending()) return;
  const std::string& name = other.gameObject().name();
  if (passedThrough(name)) return;
  // Tested before the root, because a shield or helmet can hang under a character: skipping the
  // body branch stops the shot without harming the wearer.
  if (name != "shield" && name != "Soldier_helmet") {
    const std::string& rootName = other.transform().root().gameObject().name();
    if (rootName == "Sakura") return;
    if (firstFlag && isBodyRootName(rootName)) {
      Character* victim = other.transform().root().gameObject().getComponent<Character>();
      if (!victim) return;
      // Names are compared, not objects, and firstFlag stays set, so the shot can still wound
      // after passing the item.
      if (isNamed(victim->holdItem, name) || isNamed(victim->holdItem2, name)) return;
      victim->getDamage3(owner, name, transform().position(), transform().forward(), kPush, kDamage);
      firstFlag = false;
      gameObject().scene().destroy(&gameObject(), kAfterHitSeconds);
      return;
    }
  }
  gameObject().scene().destroy(&gameObject());
  projectileHitEffect(gameObject(), kPuffSeconds);
}

void registerPoliceBullet(eng::ComponentRegistry& registry) { registry.add<PoliceBullet>("PoliceBullet"); }

}  // namespace game
