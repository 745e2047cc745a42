// Carried items on the body's bones. Until the per-name attach tables exist
// an item sits at its bone's origin.
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"

namespace game {
namespace {

void attachTo(eng::SceneObject& item, eng::SceneObject* bone) {
  if (!bone) return;
  item.transform().setParent(&bone->transform(), false);
  item.transform().setLocalPosition({0, 0, 0});
  item.transform().setLocalRotation(eng::Quaternion::identity());
}

}  // namespace

void Character::itemEquipRightHand(eng::SceneObject* ob) {
  if (!ob) return;
  if (auto* body = ob->getComponent<eng::Rigidbody>()) body->setKinematic(true);
  for (eng::Collider* collider : ob->getComponents<eng::Collider>()) collider->setTrigger(true);
  attachTo(*ob, playerRightHand.get());
}

void Character::itemEquipTorso(eng::SceneObject* ob) {
  if (ob) attachTo(*ob, playerTorso.get());
}

// The drag joints come with dragging bodies.
void Character::playerRightHandSetJoint() {}

}  // namespace game
