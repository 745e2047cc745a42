// Letting go of the object in the right hand and of the one stowed on the body.
#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/body/item_release.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"

namespace game {

namespace {

constexpr double kThrowSwingSeconds = 0.4;
constexpr float kThrowForward = 10;  // impulse, N s
constexpr float kThrowUp = 3;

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

// Armed as the throw starts: the swing lasts 0.4 s of frame time (not the
// game speed) with the object still in the hand, then it flies along the
// thrower's facing. A throw leaves no mark of its thrower on the object.
eng::Routine Character::ItemDrop(bool throwMode) {
  eng::SceneObject* held = holdItem.get();
  if (!held) co_return;
  if (isAimWeapon() && no == playerNo) AimWeaponOff();
  isItemHave = -1;
  armOnRelease(*held);
  if (throwMode) {
    if (eng::Animator* animator = animatorOf(*this)) animator->setTrigger("Swing3");
    co_await eng::seconds(kThrowSwingSeconds);
  }
  // Whatever the hand holds now: the object may have been released or destroyed meanwhile.
  eng::SceneObject* item = holdItem.get();
  if (!item) co_return;
  detachFirstColliderSolid(*item);
  dropPhysics(*item);
  if (auto* body = item->getComponent<eng::Rigidbody>(); body && throwMode)
    body->addForce(transform().forward() * kThrowForward + eng::Vector3::up() * kThrowUp, eng::ForceMode::Impulse);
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
