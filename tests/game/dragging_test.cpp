// Dragging bodies: the player's hand joint holds a grabbed limb, the body is
// turned and brought to the hand, it trails the hand, and the release lets
// go without moving anything.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"

namespace {

using eng::Quaternion;
using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game_test::GameRun;

// Pointers stay null for whatever could not be found, so each test asserts on those it needs
// before using them.
struct DragScene {
  Character* player = nullptr;
  Character* dead = nullptr;
  SceneObject* hand = nullptr;
  eng::CharacterJoint* joint = nullptr;
};

// Builds the common start: a player turned by 90 degrees and student 10 killed 1.5 away from it.
// On a missing character it returns early with hand and joint null, and the caller's assertion
// reports it.
DragScene deadStudent(GameRun& run) {
  DragScene d;
  d.player = combat_scene::start(run).player;
  d.dead = combat_scene::person(run, 10, 1.5f);
  if (!d.player || !d.dead) return d;
  // A heading other than zero makes a grab that ignored the player's rotation show up in the angle
  // check.
  d.player->transform().setRotation(Quaternion::euler(0, 90, 0));
  d.dead->kill({0, 0, 1}, 10, 0);
  run.runFrames(3);  // limp, bound again
  d.hand = d.player->playerRightHand.get();
  d.joint = d.hand ? d.hand->getComponent<eng::CharacterJoint>() : nullptr;
  return d;
}

// Searches below the animated model if the character has one, otherwise below the character's own
// object.
SceneObject* limbOf(Character& c, const std::string& name) {
  return Character::FindDeep2(c.mecanim ? c.mecanim.get() : &c.gameObject(), name);
}

TEST(Dragging, TheHandCarriesItsJointFromTheStart) {
  GameRun run;
  DragScene d = deadStudent(run);
  ASSERT_TRUE(d.hand && d.joint);
  auto* body = d.hand->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(body);
  // A kinematic hand is placed by its transform and not pushed by forces, so the weight of a
  // hanging body cannot pull it away.
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(d.hand->getComponent<eng::FixedJoint>());
  EXPECT_EQ(d.joint->connectedBody(), nullptr);
  EXPECT_FALSE(d.joint->enableCollision());
  EXPECT_FLOAT_EQ(d.joint->lowTwistLimit(), -30);
  EXPECT_FLOAT_EQ(d.joint->highTwistLimit(), 30);
  EXPECT_FLOAT_EQ(d.joint->swing1Limit(), 0);
  EXPECT_FLOAT_EQ(d.joint->swing2Limit(), 0);
  // Just the limit is replaced: 5 becomes -12, while bounciness and contact distance are carried
  // over.
  const game::SoftJointLimit limit = Character::setJointLimit({5, 0.25f, 0.1f}, -12);
  EXPECT_FLOAT_EQ(limit.limit, -12);
  EXPECT_FLOAT_EQ(limit.bounciness, 0.25f);
  EXPECT_FLOAT_EQ(limit.contactDistance, 0.1f);
}

TEST(Dragging, ADeadBodyGrabbedByTheSpineTrailsTheHand) {
  GameRun run;
  DragScene d = deadStudent(run);
  ASSERT_TRUE(d.dead && d.dead->isDead && d.hand && d.joint);
  SceneObject* spine = limbOf(*d.dead, "Spine");
  ASSERT_TRUE(spine);
  // Taken before the grab, as the pose the hand must come back to after the release.
  const Vector3 handAtRest = d.hand->transform().localPosition();

  run.log.clear();
  d.player->dragConnect(10, "Spine");
  EXPECT_TRUE(run.log.contains("drag=Spine"));
  EXPECT_EQ(d.player->dragPart, "Spine");
  // The expected turn is the player's own rotation followed by half a turn about the local z axis,
  // so the body hangs head down whatever way the player faces.
  const Quaternion turned = d.player->transform().rotation() * Quaternion::euler(0, 0, 180);
  EXPECT_LT(Quaternion::angle(d.dead->transform().rotation(), turned), 0.5f) << "upside down to the dragger";
  // Checked without running a frame: dragConnect itself brings the spine to the hand before the
  // joint takes over.
  EXPECT_LT(Vector3::distance(spine->transform().position(), d.hand->transform().position()), 1e-3f);
  EXPECT_EQ(d.joint->connectedBody(), spine->getComponent<eng::Rigidbody>());
  EXPECT_TRUE(spine->getComponent<eng::BoxCollider>()->isTrigger());

  // The player walks 3 m along its heading; the spine stays at the hand. The
  // flipped body first settles against the ground for a moment.
  run.runFrames(10);
  const Vector3 start = d.player->transform().position();
  const Vector3 heading = d.player->transform().forward();
  float farthest = 0;
  for (int frame = 1; frame <= 90; ++frame) {
    // Each frame moves the player about 3.3 cm, reckoned from the fixed start, so rounding does
    // not build up and other movement cannot carry the player off its line.
    d.player->transform().setPosition(start + heading * (3.0f * static_cast<float>(frame) / 90));
    run.runFrames(1);
    // Keeps the largest gap of the whole walk, since a limb that lagged and caught up again would
    // pass a check at the end.
    farthest = std::max(farthest, Vector3::distance(spine->transform().position(), d.hand->transform().position()));
  }
  EXPECT_LT(farthest, 0.2f);

  // The release moves nothing; the limb stays a trigger.
  const Vector3 bodyAt = d.dead->transform().position();
  const Vector3 spineAt = spine->transform().position();
  auto* spineBody = spine->getComponent<eng::Rigidbody>();
  // Sets a constraint by hand so that the release has something to clear; otherwise the check for
  // none would prove nothing.
  spineBody->setConstraints(eng::Rigidbody::kFreezePositionY);
  d.player->dragDisConnect(10);
  EXPECT_EQ(d.joint->connectedBody(), nullptr);
  EXPECT_EQ(d.dead->transform().position(), bodyAt);
  EXPECT_EQ(spine->transform().position(), spineAt);
  EXPECT_TRUE(spine->getComponent<eng::BoxCollider>()->isTrigger());
  EXPECT_EQ(spineBody->constraints(), eng::Rigidbody::kFreezeNone) << "found by its exact name, freed";

  // Let go, the hand follows its animation again; the body lies where it fell.
  run.runFrames(30);
  // By now the hand must have left the dragging pose, and the gap to the spine shows that the body
  // no longer follows it.
  EXPECT_LT(Vector3::distance(d.hand->transform().localPosition(), handAtRest), 0.02f);
  EXPECT_GT(Vector3::distance(spine->transform().position(), d.hand->transform().position()), 0.05f);
}

// Grabbing and releasing match names differently. "Torso" is contained in "joint_Torso", so the
// grab finds the limb, but the release frees constraints by exact name and leaves this limb's own
// as they were. The joint is emptied either way.
TEST(Dragging, AZombieGrabbedByTheTorsoHangsAtItsTorsoJoint) {
  GameRun run;
  Character* player = combat_scene::start(run).player;
  Character* zombie = combat_scene::zombie(run, 11, 1.5f);
  ASSERT_TRUE(player && zombie && player->playerRightHand);
  SceneObject* torso = limbOf(*zombie, "joint_Torso");
  ASSERT_TRUE(torso);
  auto* torsoBody = torso->getComponent<eng::Rigidbody>();
  // Lets the end of the test tell whether the release touched this limb.
  torsoBody->setConstraints(eng::Rigidbody::kFreezePositionX);

  player->dragConnect(11, "Torso");
  auto* joint = player->playerRightHand->getComponent<eng::CharacterJoint>();
  EXPECT_EQ(joint->connectedBody(), torsoBody) << "found by containment";
  EXPECT_LT(Vector3::distance(torso->transform().position(), player->playerRightHand->transform().position()), 1e-3f);
  EXPECT_TRUE(torso->getComponent<eng::BoxCollider>()->isTrigger());

  player->dragDisConnect(11);
  EXPECT_EQ(joint->connectedBody(), nullptr);
  EXPECT_EQ(torsoBody->constraints(), eng::Rigidbody::kFreezePositionX) << "the release looks for \"Torso\" exactly";
}

TEST(Dragging, WhatCannotBeGrabbedChangesNothing) {
  GameRun run;
  DragScene d = deadStudent(run);
  ASSERT_TRUE(d.dead && d.hand && d.joint);
  const Vector3 bodyAt = d.dead->transform().position();
  const Quaternion bodyTurn = d.dead->transform().rotation();

  // No such limb: said once per name, the name kept, nothing moved.
  run.log.clear();
  // Called twice with the same name so that the count of 1 shows the message is not repeated. The
  // name is stored even though nothing was found.
  d.player->dragConnect(10, "Tail");
  d.player->dragConnect(10, "Tail");
  EXPECT_EQ(run.log.count("dragConnect: no part Tail"), 1);
  EXPECT_EQ(d.player->dragPart, "Tail");
  EXPECT_EQ(d.dead->transform().position(), bodyAt);
  EXPECT_LT(Quaternion::angle(d.dead->transform().rotation(), bodyTurn), 1e-3f);
  EXPECT_EQ(d.joint->connectedBody(), nullptr);

  // Nobody there.
  for (int no : {-1, 99}) {
    // Neither number has a character; both calls must return quietly and leave the joint empty.
    d.player->dragConnect(no, "Spine");
    d.player->dragDisConnect(no);
  }
  EXPECT_EQ(d.joint->connectedBody(), nullptr);

  // A limb without a body of its own: the body comes, the joint holds nothing.
  run.log.clear();
  // This limb is found but has no rigid body, so there is nothing to connect. The body is still
  // moved until its right hand meets the player's, which means position alone does not prove a
  // grab succeeded.
  d.player->dragConnect(10, "RightHand");
  EXPECT_TRUE(run.log.contains("dragConnect : rb=null error"));
  EXPECT_EQ(d.joint->connectedBody(), nullptr);
  EXPECT_LT(Vector3::distance(limbOf(*d.dead, "RightHand")->transform().position(), d.hand->transform().position()),
            1e-3f);
}

}  // namespace
