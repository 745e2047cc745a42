// Dragging bodies: the player's right hand holds a limb of a dead body (or
// of a living character) by a character joint.
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

// The engine's joints have no preprocessing or projection switch, and their
// limits no bounciness or contact distance: the axes, the twist and swing
// limits and the collision switch are all there is to set.
void Character::playerRightHandSetJoint() {
  eng::SceneObject* hand = playerRightHand.get();
  if (!hand) {
    eng::logWarning("playerRightHandSetJoint: " + gameObject().name() + " has no right hand; it drags nothing");
    return;
  }
  // Components are looked up before they are added, so a repeated call reuses what the hand
  // already has. The body is made kinematic so that the hand follows its own transform and the
  // held limb's weight cannot pull it away.
  auto* body = hand->getComponent<eng::Rigidbody>();
  if (!body) body = hand->addComponent<eng::Rigidbody>();
  body->setKinematic(true);
  if (!hand->getComponent<eng::FixedJoint>()) hand->addComponent<eng::FixedJoint>();
  auto* joint = hand->getComponent<eng::CharacterJoint>();
  if (!joint) joint = hand->addComponent<eng::CharacterJoint>();
  joint->setAxis({1, 0, 0});
  joint->setSwingAxis({0, 0, 1});
  joint->setEnableCollision(false);
  // Twist may run from -30 to 30 about the x axis, while both swing limits are 0. The limit read
  // from the joint only fills the struct; the number passed beside it is what gets stored.
  joint->setLowTwistLimit(setJointLimit({joint->lowTwistLimit()}, -30).limit);
  joint->setHighTwistLimit(setJointLimit({joint->highTwistLimit()}, 30).limit);
  joint->setSwing1Limit(setJointLimit({joint->swing1Limit()}, 0).limit);
  joint->setSwing2Limit(setJointLimit({joint->swing2Limit()}, 0).limit);
}

// Works on a copy: only `limit` changes, and the caller has to store the returned value for it to
// take effect.
SoftJointLimit Character::setJointLimit(SoftJointLimit a, int b) {
  a.limit = static_cast<float>(b);
  return a;
}

void Character::dragConnect(int no2, const std::string& name) {
  eng::logMessage("drag=" + name);
  // Stored before the early returns because dragDisConnect looks the limb up again by this name.
  dragPart = name;
  Character* other = Main::rosterCharacter(no2);
  eng::SceneObject* hand = playerRightHand.get();
  if (!other || !hand) return;
  eng::SceneObject* within = other->mecanim ? other->mecanim.get() : &other->gameObject();
  eng::SceneObject* limb = FindDeep2(within, name);
  if (!limb) limb = FindDeep(within, name);
  if (!limb) {
    // The set lives as long as the process, so a missing part is reported once per name, not at
    // every attempt.
    static std::set<std::string> told;
    if (told.insert(name).second) eng::logWarning("dragConnect: no part " + name);
    return;
  }
  auto* limbBody = limb->getComponent<eng::Rigidbody>();
  if (!limbBody) eng::logMessage("dragConnect : rb=null error");
  // A capsule is preferred and a box is tried only when there is none. As a trigger, the held limb
  // no longer pushes solid things away.
  if (auto* capsule = limb->getComponent<eng::CapsuleCollider>())
    capsule->setTrigger(true);
  else if (auto* box = limb->getComponent<eng::BoxCollider>())
    box->setTrigger(true);

  // The rotation must come first, since turning the body moves the limb. The offset is then
  // measured from the turned pose: with the hand at (1, 1, 0) and the limb at (0, 1, 2), the whole
  // body shifts by (1, 0, -2).
  eng::Transform& dragged = other->transform();
  dragged.setRotation(transform().rotation());
  dragged.rotate(eng::Vector3::forward(), 180, eng::Space::Self);
  dragged.setPosition(dragged.position() + (hand->transform().position() - limb->transform().position()));
  if (auto* joint = hand->getComponent<eng::CharacterJoint>()) joint->setConnectedBody(limbBody);
}

void Character::dragDisConnect(int no2) {
  if (no2 < 0) return;
  // The hand lets go before the roster is asked for the body, so the joints are freed even when
  // that body no longer exists.
  if (eng::SceneObject* hand = playerRightHand.get()) {
    if (auto* fixed = hand->getComponent<eng::FixedJoint>()) fixed->setConnectedBody(nullptr);
    if (auto* joint = hand->getComponent<eng::CharacterJoint>()) joint->setConnectedBody(nullptr);
  }
  eng::SceneObject* body = Main::rosterBody(no2);
  if (!body) return;
  if (eng::SceneObject* limb = FindDeep2(body, dragPart))
    if (auto* limbBody = limb->getComponent<eng::Rigidbody>()) limbBody->setConstraints(eng::Rigidbody::kFreezeNone);
}

}  // namespace game
