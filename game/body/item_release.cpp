/*
 * Undoes what carrying did to an object and starts whatever its release sets off. Arming goes by
 * object name and only writes a field on the matching component, whose own code acts on it later.
 * Detaching and arming are separate steps, so a caller that needs both has to call both.
 */
#include "game/body/item_release.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/combat/mime.h"
#include "game/combat/time_bomb.h"
#include "game/world/fire_works.h"

namespace game {

void releaseIntoWorld(eng::SceneObject& item) {
  item.transform().setParent(nullptr);
  if (auto* body = item.getComponent<eng::Rigidbody>()) {
    body->setKinematic(false);
    body->setUseGravity(true);
  }
  // Every collider turns solid here, whereas detachFirstColliderSolid changes just one.
  for (eng::Collider* collider : item.getComponents<eng::Collider>()) collider->setTrigger(false);
}

void armExplosive(eng::SceneObject& item) {
  const std::string& name = item.name();
  if (name == "TimeBomb" || name == "BigTimeBomb") {
    if (auto* bomb = item.getComponent<TimeBomb>()) bomb->trigger = true;
  } else if (name == "Mine" || name == "BigMine") {
    if (auto* mine = item.getComponent<Mime>()) mine->trigger = true;
  }
}

void armOnRelease(eng::SceneObject& item) {
  constexpr float kFireWorksFuseSeconds = 5;
  if (item.name() == "FireWorks") {
    if (auto* fireworks = item.getComponent<FireWorks>()) fireworks->timer = kFireWorksFuseSeconds;
    return;
  }
  armExplosive(item);
}

void detachFirstColliderSolid(eng::SceneObject& item) {
  item.transform().setParent(nullptr);
  // Box before capsule is the order in which itemEquipRightHand picks the collider it makes a
  // trigger, so the same one turns solid again.
  eng::Collider* first = item.getComponent<eng::BoxCollider>();
  if (!first) first = item.getComponent<eng::CapsuleCollider>();
  if (!first) first = item.getComponent<eng::SphereCollider>();
  if (first) first->setTrigger(false);
}

void releaseItem(eng::ObjectRef& item, int& itemNo) {
  if (eng::SceneObject* o = item.get()) releaseIntoWorld(*o);
  // Runs for an empty slot too, so the reference and its number end up agreeing.
  item = {};
  itemNo = -1;
}

}  // namespace game
