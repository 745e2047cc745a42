// The right hand's object, placed by the hand attach table.
#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/body/body_parts.h"
#include "game/body/hand_attach_table.h"
#include "game/character/character.h"

namespace game {
namespace {

void makeKinematic(eng::SceneObject& item) {
  if (auto* body = item.getComponent<eng::Rigidbody>()) body->setKinematic(true);
}

// Kept in the world size it has; then the row's local pose.
void place(eng::SceneObject& item, eng::Transform& parent, eng::Vector3 position, eng::Vector3 rotation) {
  // Reparenting recomputes the local pose to hold the world one, so the row's position and
  // rotation have to be written after it.
  item.transform().setParent(&parent, true);
  item.transform().setLocalPosition(position);
  item.transform().setLocalRotation(eng::Quaternion::euler(rotation));
}

// The two hand targets of the IK pass, pointed at the item's grips.
void takeGrips(Character& c, eng::SceneObject& item) {
  // Replaces both grips, also with none when the item has no such child; the setters below then do
  // nothing.
  c.BikeRightGrip = Character::FindDeep(&item, "RightGrip");
  c.BikeLeftGrip = Character::FindDeep(&item, "LeftGrip");
}

void setGripPosition(const eng::ObjectRef& grip, eng::Vector3 position) {
  if (eng::SceneObject* g = grip.get()) g->transform().setLocalPosition(position);
}

void setGripPose(const eng::ObjectRef& grip, const HandAttachPose& pose) {
  setGripPosition(grip, pose.position);
  if (eng::SceneObject* g = grip.get()) g->transform().setLocalRotation(eng::Quaternion::euler(pose.rotation));
}

}  // namespace

// Three ways to carry: the tray and the cart hang on the body itself and are held through their
// grips, while other items hang on the bone their table row names. Only the tray branch fills
// holdItem here.
void Character::itemEquipRightHand(eng::SceneObject* ob) {
  if (!ob) return;
  const HandAttachTable& table = handAttachTable();
  const std::string& name = ob->name();
  eng::Transform& self = transform();

  // Returns before the collider step, so a tray's colliders keep their trigger flag.
  if (name == "tray") {
    fastFoodTray = ob;
    place(*ob, self, table.tray.position, table.tray.rotation);
    holdItem = ob;
    myTray = ob;
    makeKinematic(*ob);
    takeGrips(*this, *ob);
    setGripPose(BikeRightGrip, table.tray.rightGrip);
    setGripPose(BikeLeftGrip, table.tray.leftGrip);
    return;
  }

  // Standing in the object (a vehicle's floor): the body gets off first, and
  // taking the bus's own object ends the ride.
  if (&self.root() == &ob->transform()) {
    // The object is about to become a child of this body, so the body must leave it first or the
    // hierarchy would form a loop.
    self.setParent(nullptr);
    if (isBus && name == busName) isBus = false;
  }
  // A kinematic body follows the hand instead of falling, and a trigger does not push its carrier.
  // One collider is changed, the box before the capsule.
  makeKinematic(*ob);
  if (auto* box = ob->getComponent<eng::BoxCollider>())
    box->setTrigger(true);
  else if (auto* capsule = ob->getComponent<eng::CapsuleCollider>())
    capsule->setTrigger(true);
  if (name == "Anbumask" || name == "Anbumask2") UpdateStatusName();

  if (name == "cart") {
    takeGrips(*this, *ob);
    // Zero rotation lines the cart up with the body's facing.
    place(*ob, self, table.cart.position, {0, 0, 0});
    setGripPosition(BikeLeftGrip, table.cart.leftGrip);
    setGripPosition(BikeRightGrip, table.cart.rightGrip);
    return;
  }

  // The column goes by body model and the row by item name; the position also depends on sex.
  const HandAttachRow& row = table.column(model).row(name);
  eng::SceneObject* bone = carrierBone(*this, row.bone);
  if (!bone) {
    std::string line = "itemEquipRightHand: ";
    line += gameObject().name() + " has no " + row.bone + " bone for \"" + name + "\"; the item stays where it is";
    eng::logWarning(line);
    return;
  }
  place(*ob, bone->transform(), row.positionFor(sex), row.rotation);
  // Without three numbers the scale left by the reparenting stays, which preserves the world size.
  if (row.scale.size() == 3) ob->transform().setLocalScale({row.scale[0], row.scale[1], row.scale[2]});
}

}  // namespace game
