// The automatic doors on small doorways of their own: the sliding pair and
// the swinging doors of one and two leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/app/engine.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/game_fixture.h"
#include "game/world/sliding_door.h"
#include "game/world/swinging_door.h"

namespace {

// The tests call the trigger handlers themselves, so the passing body can stand 5 m off along x
// and z and the doors still react.
const eng::Vector3 kAway{400, 0, 400};

// The position is local to the doorway, so it is directly the rest position the door has to return
// to.
eng::SceneObject* leaf(game_test::GameRun& run, eng::SceneObject& doorway, const char* name, eng::Vector3 at) {
  eng::SceneObject* o = run.scene().createObject(name, &doorway.transform());
  o->transform().setLocalPosition(at);
  return o;
}

// Someone passing: the doorway hears it stay for `steps` physics steps.
eng::Collider& passer(game_test::GameRun& run, const char* name) {
  eng::SceneObject* o = run.scene().createObject(name);
  o->transform().setPosition(kAway + eng::Vector3(5, 0, 5));
  return *o->addComponent<eng::BoxCollider>();
}

// Each step pairs one trigger call with one frame, so the number of steps times the frame time is
// how long the body stayed.
template <class Door>
void stayFor(game_test::GameRun& run, Door& door, eng::Collider& body, int steps) {
  for (int i = 0; i < steps; ++i) {
    door.onTriggerStay(body);
    run.runFrames(1);
  }
}

TEST(Doors, ASlidingPairClosesAtHalfSpeedAndSnapsToRest) {
  game_test::GameRun run;
  run.startUp();
  eng::SceneObject* doorway = run.scene().createObject("doorway");
  doorway->transform().setPosition(kAway);
  auto* door = doorway->addComponent<game::DoorOpen>();
  // The two rests differ in x and z and are not zero, so a door that closed to a common or zero
  // position would fail the equality checks.
  const eng::Vector3 restL{0.02f, 1.1f, 0.05f}, restR{0, 1.1f, -0.05f};
  door->doorL = leaf(run, *doorway, "doorL", restL);
  door->doorR = leaf(run, *doorway, "doorR", restR);
  // The door takes its rest positions from the leaves during this frame, so the leaves must be
  // assigned before it and moved only after it.
  run.runFrames(1);
  EXPECT_EQ(door->oldPosR, restR);

  eng::Collider& body = passer(run, "npc");
  const float dt = run.engine().time().deltaTime;
  // The leaves open at 1 m/s, the right one towards negative x and the left one towards positive
  // x. At 60 frames a second 24 steps give 0.4 m.
  stayFor(run, *door, body, 24);  // 0.4 m open
  const float openR = door->doorR->transform().localPosition().x;
  EXPECT_NEAR(openR, -24 * dt, 1e-4);
  EXPECT_NEAR(door->doorL->transform().localPosition().x - restL.x, 24 * dt, 1e-4);

  door->onTriggerExit(body);
  // Closing runs at 0.5 m/s: 0.4 s brings the right leaf back by 0.2 m, from about -0.4 to about
  // -0.2.
  run.runSeconds(0.4);
  EXPECT_TRUE(door->closeOK);
  EXPECT_NEAR(door->doorR->transform().localPosition().x, openR + 0.2f, 0.02f);
  // The whole way back takes 0.8 s and 0.85 s have now passed. The comparison is exact because the
  // leaves are set to their rest at the end, not left a fraction of a step beside it.
  run.runSeconds(0.45);
  EXPECT_FALSE(door->closeOK);
  EXPECT_EQ(door->doorR->transform().localPosition(), restR);
  EXPECT_EQ(door->doorL->transform().localPosition(), restL);

  // Fully open it stops at 0.8 m.
  stayFor(run, *door, body, 80);
  // Without the limit 80 steps at 60 frames a second would open about 1.33 m. The tolerance is one
  // step, as the last one may end slightly off the limit.
  EXPECT_NEAR(door->doorR->transform().localPosition().x, -0.8f, dt);
}

// Maps an angle above 180 to its negative equal, so 350 becomes -10 and a leaf resting just below
// zero still compares as near 0.
float yaw(const eng::SceneObject& o) {
  const float y = o.transform().localEulerAngles().y;
  return y > 180 ? y - 360 : y;
}

TEST(Doors, ASwingingDoorClosesThreeSecondsAfterTheLastBodyAndNeverForTheCat) {
  for (bool two : {false, true}) {
    SCOPED_TRACE(two ? "two leaves" : "one leaf");
    game_test::GameRun run;
    run.startUp();
    eng::SceneObject* doorway = run.scene().createObject("doorway");
    doorway->transform().setPosition(kAway);
    eng::SceneObject* a = leaf(run, *doorway, "doorL", {-0.5f, 1, 0});
    eng::SceneObject* b = leaf(run, *doorway, "doorR", {0.5f, 1, 0});
    // Held by the base type so that the same steps drive either kind of door.
    eng::Behaviour* door = nullptr;
    if (two) {
      auto* d = doorway->addComponent<game::DoorOpen3>();
      d->doorL = a;
      d->doorR = b;
      d->openAngle = 80;
      door = d;
    } else {
      auto* d = doorway->addComponent<game::DoorOpen2>();
      d->door = a;
      d->openAngle = 80;
      door = d;
    }
    run.runFrames(1);
    auto stay = [&](eng::Collider& body, int steps) {
      for (int i = 0; i < steps; ++i) {
        door->onTriggerStay(body);
        run.runFrames(1);
      }
    };
    // The cat stays as long as the npc does below, so the unmoved leaf is due to who is passing
    // and not to too short a stay.
    stay(passer(run, "cat"), 30);
    EXPECT_NEAR(yaw(*a), 0, 0.01);

    stay(passer(run, "npc"), 30);
    EXPECT_GT(yaw(*a), 60);
    if (two) {
      EXPECT_NEAR(yaw(*b), yaw(*a), 0.01);
    }
    // The wait counts from the last trigger call. At 2.9 s the leaf is still near its 80 degrees,
    // and at 3.1 s it is already back at 0.
    run.runSeconds(2.9);
    EXPECT_GT(yaw(*a), 75);
    run.runSeconds(0.2);
    EXPECT_NEAR(yaw(*a), 0, 0.01);
    // With one leaf this object is not assigned to the door and simply stays where it was put.
    EXPECT_NEAR(yaw(*b), 0, 0.01);
  }
}

}  // namespace
