// Letting go of the object in the right hand and of the one stowed on the body.
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/body/item_release.h"
#include "game/character/character.h"

namespace game {

namespace {

void dropPhysics(eng::SceneObject& item) {
  if (auto* body = item.getComponent<eng::Rigidbody>()) {
    body->setUseGravity(true);
    body->setKinematic(false);
  }
}

// Armed, off the body, solid and falling from where it was carried.
void putDown(eng::SceneObject& item) {
  armOnRelease(item);
  detachFirstColliderSolid(item);
  dropPhysics(item);
}

}  // namespace

void Character::ItemDrop() {
  eng::SceneObject* item = holdItem.get();
  if (!item) return;
  putDown(*item);
  if (isAimWeapon() && no == playerNo) AimWeaponOff();
  holdItem = {};
  isItemHave = -1;
}

eng::Routine Character::ItemDrop(bool throwMode) {
  if (throwMode) {
    // Throwing comes with the carried items' swing; the hand keeps its object.
    static bool logged = false;
    if (!logged) eng::logMessage("ItemDrop: throwing is not written yet, the item stays in the hand");
    logged = true;
    co_return;
  }
  if (!holdItem) co_return;
  if (isAimWeapon() && no == playerNo) AimWeaponOff();
  isItemHave = -1;
  if (eng::SceneObject* item = holdItem.get()) putDown(*item);
  holdItem = {};
}

void Character::ItemDrop2() {
  eng::SceneObject* item = holdItem2.get();
  if (!item) return;
  putDown(*item);
  isItemHave2 = -1;
  holdItem2 = {};
  UpdateStatusName();
}

}  // namespace game
