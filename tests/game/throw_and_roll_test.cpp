// The player's overhand releases: the dragged body thrown 0.4 s into the
// swing with one push on its hip and one on its torso, and the held item
// rolled off the hand 0.9 s into it. Both count engine seconds.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/row_scene.h"

namespace {

using eng::Vector3;
using game::Character;
using game::Main;
using row_scene::Yard;

// A dead body 1 m ahead, limp, held by its spine in the player's hand.
Character& draggedBody(Yard& y) {
  y.resetPlayer();
  Character& body = y.ahead(0, 1);
  body.kill({0, 0, 1}, 10, 0);
  y.f.run.runFrames(3);
  y.player().dragConnect(body.no, "Spine");
  y.player().isDrag = body.no;
  y.f.run.runFrames(20);
  return body;
}

Vector3 momentum(Character& body) {
  Vector3 sum;
  for (eng::Rigidbody* bone : body.gameObject().getComponentsInChildren<eng::Rigidbody>())
    if (!bone->isKinematic()) sum += bone->velocity() * bone->mass();
  return sum;
}

eng::Rigidbody* handHolds(Yard& y) {
  eng::SceneObject* hand = y.player().playerRightHand.get();
  auto* joint = hand ? hand->getComponent<eng::CharacterJoint>() : nullptr;
  return joint ? joint->connectedBody() : nullptr;
}

TEST(ThrowAndRoll, WithNoBodyDraggedTheThrowDoesNothing) {
  Yard y;
  ASSERT_TRUE(y.ready());
  y.resetPlayer();
  y.player().isCrouch = true;
  y.player().startRoutine(y.player().BodyThrow());
  y.f.run.runFrames(3);
  EXPECT_TRUE(y.player().isCrouch);
  ASSERT_TRUE(y.animator());
  EXPECT_FALSE(y.animator()->getBool("Swing3"));
}

TEST(ThrowAndRoll, TheBodyFliesAt0_4sWithAPushOnHipAndTorso) {
  Yard y;
  ASSERT_TRUE(y.ready());
  Character& body = draggedBody(y);
  ASSERT_TRUE(body.playerHipmaster && body.playerTorso);
  ASSERT_TRUE(handHolds(y));
  // The body let down to rest, still counted as dragged, so that only the
  // throw moves it.
  y.player().dragDisConnect(body.no);
  y.f.run.runSeconds(2);
  Main::speed4 = 4;  // the game's speed does not shorten the swing
  Character& p = y.player();
  p.isCrouch = true;
  p.startRoutine(p.BodyThrow());
  EXPECT_FALSE(p.isCrouch);
  y.f.run.runSeconds(0.35);
  EXPECT_EQ(p.isDrag, body.no);
  const Vector3 before = momentum(body);
  ASSERT_TRUE(y.f.run.runUntil([&] { return p.isDrag == -1; }, 0.2));
  // Two pushes of forward x 170 + up x 60: 340 forward and 120 up in all,
  // less what the ground and gravity took in the frame of the release.
  const Vector3 gained = momentum(body) - before;
  EXPECT_GT(Vector3::dot(gained, p.transform().forward()), 300);
  EXPECT_LT(Vector3::dot(gained, p.transform().forward()), 345);
  EXPECT_GT(gained.y, 60);
}

TEST(ThrowAndRoll, ABodyLetGoBeforeTheReleaseIsNotThrown) {
  Yard y;
  ASSERT_TRUE(y.ready());
  Character& body = draggedBody(y);
  Character& p = y.player();
  p.startRoutine(p.BodyThrow());
  y.f.run.runSeconds(0.2);
  p.dragDisConnect(body.no);
  p.isDrag = -1;
  const Vector3 before = momentum(body);
  y.f.run.runSeconds(0.4);
  EXPECT_LT(Vector3::dot(momentum(body) - before, p.transform().forward()), 30);
}

TEST(ThrowAndRoll, AThrowStoppedMidSwingLetsGoOfTheBody) {
  Yard y;
  ASSERT_TRUE(y.ready());
  draggedBody(y);
  Character& p = y.player();
  p.startRoutine(p.BodyThrow());
  y.f.run.runSeconds(0.2);
  ASSERT_TRUE(handHolds(y));
  p.stopAllRoutines();
  y.f.run.runFrames(1);
  EXPECT_EQ(p.isDrag, -1);
  EXPECT_FALSE(handHolds(y));
}

TEST(ThrowAndRoll, TheRolledItemLeavesTheHandAt0_9sLowAndSolid) {
  Yard y;
  ASSERT_TRUE(y.ready());
  y.resetPlayer();
  Main::speed4 = 4;
  Character& p = y.player();
  eng::SceneObject* ball = y.hold("lowball");
  ASSERT_TRUE(ball);
  p.startRoutine(p.ItemRolling());
  EXPECT_EQ(p.isItemHave, -1) << "no item situation acts on it while it swings";
  y.f.run.runSeconds(0.85);
  EXPECT_TRUE(ball->transform().parent());
  EXPECT_EQ(p.holdItem.get(), ball);
  ASSERT_TRUE(y.f.run.runUntil([&] { return !p.holdItem; }, 0.15));
  EXPECT_FALSE(ball->transform().parent());
  auto* rigidbody = ball->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(rigidbody);
  EXPECT_FALSE(rigidbody->isKinematic());
  auto* collider = ball->getComponent<eng::Collider>();
  ASSERT_TRUE(collider);
  EXPECT_FALSE(collider->isTrigger());
  EXPECT_GT(Vector3::dot(rigidbody->velocity(), p.transform().forward()), 0.5f);
  y.f.run.runSeconds(1);
  EXPECT_FALSE(collider->isTrigger()) << "it stays solid";
}

}  // namespace
