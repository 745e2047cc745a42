// The hand attach table: which bone an item goes to and its pose there, by
// exact name, body model and sex; the two-handed tray and cart with their
// grips; world size kept; an object the holder stands in let go first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/scene_util.h"

namespace {

using eng::Quaternion;
using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game_test::GameRun;

// Allowed error per axis for local positions and grip offsets; angles have their own limit in
// expectPose.
constexpr float kNear = 1e-4f;

// Compares the pose relative to whatever parent the item has now, so callers check the parent
// separately. Rotations are compared as the angle between two quaternions, in degrees, because one
// turn has many Euler triples: 194.748 and -165.252 are the same yaw, and at the tray's pitch of
// -90 yaw and roll cannot be told apart.
void expectPose(const SceneObject& o, const Vector3& position, const Vector3& euler, const std::string& what) {
  const Vector3 p = o.transform().localPosition();
  EXPECT_NEAR(p.x, position.x, kNear) << what;
  EXPECT_NEAR(p.y, position.y, kNear) << what;
  EXPECT_NEAR(p.z, position.z, kNear) << what;
  EXPECT_LT(Quaternion::angle(o.transform().localRotation(), Quaternion::euler(euler)), 0.01f) << what;
}

// One character serves every row: model and sex are rewritten just before each call, so the pose
// has to follow their values at the moment of equipping.
TEST(HandAttach, RowsByNameModelAndSex) {
  GameRun run;
  combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(c && c->playerRightHand && c->playerLeftHand && c->playerHead && c->playerTorso);
  // Used as an index into the bones array in the loop below, so both must keep the same order.
  enum Bone { rightHand, leftHand, head, torso };
  struct Row {
    const char* name;
    int model;
    int sex;
    Bone bone;
    Vector3 position;
    Vector3 rotation;
  };
  // The poses for a name that has no row for the body model: PoliceCap gets the first on model 0
  // but has its own row on model 2, and Racket is the reverse with the second.
  const Vector3 firstDefault{0.086f, -0.048f, 0.007f};
  const Vector3 secondDefault{-0.0958f, 0.0068f, -0.0094f};
  // Neighbouring rows mostly change one input at a time, so a failure points at the input that was
  // misread. For bag on model 0, going from sex 0 to sex 1 moves x from 0.274 to 0.311 and leaves
  // the rotation alone.
  const std::vector<Row> rows = {
      {"Pistol", 0, 0, rightHand, {0.0574f, -0.0114f, 0.0162f}, {-11.385f, 94.729f, 92.856f}},
      {"Pistol", 3, 0, rightHand, {-0.0513f, 0.0098f, -0.0184f}, {6.12f, -82.9f, -13.06f}},
      {"bow", 0, 0, leftHand, {-0.072f, -0.031f, 0.0314f}, {13.032f, 9.1f, -150.05f}},
      {"Anbumask", 2, 0, head, {-0.0802f, -0.0175f, 0.0469f}, {-13.36f, -34.9f, 72.48f}},
      {"Rock", 0, 0, head, {0, 1, 0}, {0, 0, 0}},
      // The other column's default row.
      {"PoliceCap", 0, 0, rightHand, firstDefault, {0, 0, 0}},
      {"PoliceCap", 2, 0, rightHand, {0.966f, -0.642f, -1.656f}, {34.1f, -108.8f, -67.19f}},
      {"Racket", 0, 0, rightHand, {0.081f, -0.068f, -0.126f}, {-16.11f, -0.003f, 0}},
      {"Racket", 2, 0, rightHand, secondDefault, {0, 0, 0}},
      // Only "bag" of the first column depends on sex.
      {"bag", 0, 0, torso, {0.274f, -0.21f, -0.1f}, {26.9f, -87.6f, -5.36f}},
      {"bag", 0, 1, torso, {0.311f, -0.197f, -0.0933f}, {26.9f, -87.6f, -5.36f}},
      {"bag", 2, 1, torso, {0.387f, -0.087f, -0.238f}, {5.42f, -172.18f, -88.5f}},
      // Whole names: shared rows, and a name that only starts like another.
      {"Bat2", 0, 0, rightHand, {0.142f, 0.023f, 0.29f}, {12.706f, 194.748f, -103.3f}},
      {"chair", 3, 0, rightHand, {-0.226f, 0.652f, 0.113f}, {-179.8f, 165.5f, -5.175f}},
      {"Chair", 0, 0, rightHand, {0.78f, 0.145f, -0.194f}, {-87.8f, 199.4f, -94.68f}},
      {"bag2", 0, 1, torso, {0.0447f, -0.0909f, -0.1841f}, {-95.1f, 103.824f, -16.734f}},
      {"Pistol(Clone)", 0, 0, rightHand, firstDefault, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    const std::string what = std::string(row.name) + " on model " + std::to_string(row.model) + " sex " +
                             std::to_string(row.sex);
    c->model = row.model;
    c->sex = row.sex;
    // Only the name is given to the object, as that is what selects the row.
    SceneObject* item = run.scene().createObject(row.name);
    c->itemEquipRightHand(item);
    const SceneObject* bones[] = {c->playerRightHand.get(), c->playerLeftHand.get(), c->playerHead.get(),
                                  c->playerTorso.get()};
    EXPECT_EQ(item->transform().parent(), &bones[row.bone]->transform()) << what;
    expectPose(*item, row.position, row.rotation, what);
    // This holds for one-handed items only; the tray test below expects holdItem to be set by the
    // call itself.
    EXPECT_FALSE(c->holdItem) << what << ": the caller records what it hands over";
    run.scene().destroy(item);
  }
}

// Both items hang from the character's own transform instead of a hand bone, and the two grips are
// parented under the item so that they move with it.
TEST(HandAttach, TheTrayAndTheCartAreHeldInBothHands) {
  GameRun run;
  combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(c);
  // The expected numbers are the same for both models, unlike in the table of single-handed items.
  for (int model : {0, 2}) {
    SCOPED_TRACE("model " + std::to_string(model));
    c->model = model;
    SceneObject* tray = game::instantiateNamed("fastFood/tray", c->transform().position(), Quaternion::identity());
    ASSERT_TRUE(tray);
    auto* box = tray->getComponent<eng::BoxCollider>();
    // The box must start solid, or the later check that it is still no trigger would prove
    // nothing.
    ASSERT_TRUE(box && !box->isTrigger());
    c->itemEquipRightHand(tray);
    EXPECT_EQ(tray->transform().parent(), &c->transform());
    expectPose(*tray, {0, 1.21f, 0.36f}, {-90, 90, 0}, "tray");
    EXPECT_EQ(c->holdItem.get(), tray);
    EXPECT_EQ(c->myTray.get(), tray);
    EXPECT_EQ(c->fastFoodTray.get(), tray);
    EXPECT_TRUE(tray->getComponent<eng::Rigidbody>()->isKinematic());
    EXPECT_FALSE(box->isTrigger()) << "the tray's colliders stay as they are";
    ASSERT_TRUE(c->BikeRightGrip && c->BikeLeftGrip);
    EXPECT_TRUE(c->BikeRightGrip->transform().isChildOf(tray->transform()));
    expectPose(*c->BikeRightGrip, {0.023f, -0.176f, -0.086f}, {0.227f, -86.6f, 85.26f}, "right grip");
    expectPose(*c->BikeLeftGrip, {0.016f, 0.183f, -0.056f}, {-11.8f, -89.1f, 85.619f}, "left grip");

    // Starts turned by 40 degrees, so the zero rotation expected below shows that the turn is
    // replaced and not carried over.
    SceneObject* cart = game::instantiateNamed("cart", c->transform().position(), Quaternion::euler(0, 40, 0));
    ASSERT_TRUE(cart);
    c->itemEquipRightHand(cart);
    EXPECT_EQ(cart->transform().parent(), &c->transform());
    expectPose(*cart, {0, 0.037f, 0.81f}, {0, 0, 0}, "cart");
    EXPECT_TRUE(cart->getComponent<eng::Rigidbody>()->isKinematic());
    EXPECT_TRUE(cart->getComponent<eng::BoxCollider>()->isTrigger());
    ASSERT_TRUE(c->BikeRightGrip && c->BikeLeftGrip);
    // The tray still exists here, so this shows that the grips moved on to the newest item.
    EXPECT_TRUE(c->BikeLeftGrip->transform().isChildOf(cart->transform()));
    EXPECT_NEAR((c->BikeLeftGrip->transform().localPosition() - Vector3(-0.183f, 1.1f, -0.537f)).magnitude(), 0, kNear);
    EXPECT_NEAR((c->BikeRightGrip->transform().localPosition() - Vector3(0.179f, 1.1f, -0.531f)).magnitude(), 0, kNear);
    run.scene().destroy(tray);
    run.scene().destroy(cart);
    // Empties the hands so that the second model starts like the first.
    c->holdItem = {};
  }
}

TEST(HandAttach, WorldSizeKeptAndAFloorLetGoOf) {
  GameRun run;
  combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(c && c->playerRightHand);
  // With a scale other than 1 on the body, keeping world size and keeping local scale give
  // different results. If the bones add no scale of their own, a sword of size 2 needs a local
  // scale of about 1.82.
  c->transform().setLocalScale({1.1f, 1.1f, 1.1f});  // a tall student

  SceneObject* sword = game::instantiateNamed("Sword", c->transform().position(), Quaternion::identity());
  ASSERT_TRUE(sword);
  sword->transform().setLocalScale({2, 2, 2});
  c->itemEquipRightHand(sword);
  EXPECT_NEAR(sword->transform().lossyScale().y, 2, 1e-3f);
  EXPECT_TRUE(sword->getComponent<eng::Rigidbody>()->isKinematic());
  EXPECT_TRUE(sword->getComponent<eng::BoxCollider>()->isTrigger());
  // The rifle alone is set to 0.9 in the hand.
  SceneObject* rifle = game::instantiateNamed("M4_Rifle", c->transform().position(), Quaternion::identity());
  ASSERT_TRUE(rifle);
  c->itemEquipRightHand(rifle);
  EXPECT_NEAR(rifle->transform().localScale().x, 0.9f, 1e-6f);
  // The rifle's world size therefore follows its holder: about 0.99 under a hand scaled to 1.1.
  EXPECT_NEAR(rifle->transform().lossyScale().x, 0.9f * c->playerRightHand->transform().lossyScale().x, 1e-3f);

  // Riding on an object's floor: taking that object lets the body off; the
  // ride flag ends only when it is the bus ridden.
  struct Ride {
    const char* vehicle;
    bool stillRiding;
  };
  for (const Ride& ride : {Ride{"bus", false}, Ride{"cart", true}}) {
    SCOPED_TRACE(ride.vehicle);
    SceneObject* vehicle = run.scene().createObject(ride.vehicle);
    SceneObject* floor = run.scene().createObject("floor");
    floor->transform().setParent(&vehicle->transform());
    // The body now sits two levels below the vehicle. Hanging the vehicle on that body without
    // letting go first would close a loop of parents.
    c->transform().setParent(&floor->transform());
    c->isBus = true;
    // The ride is the same in both cases and only the taken object's name differs: "bus" matches
    // busName and ends the ride, "cart" does not.
    c->busName = "bus";
    c->itemEquipRightHand(vehicle);
    EXPECT_NE(c->transform().root().gameObject().name(), ride.vehicle);
    EXPECT_EQ(c->isBus, ride.stillRiding);
    // Puts the body back at the top level before the vehicle goes, since destroying an object
    // takes its children with it.
    c->transform().setParent(nullptr);
    run.scene().destroy(vehicle);
  }
}

}  // namespace
