// Riding the school's vehicles: mounting with a companion, the markers and
// seats the rider's pose uses, driving the jeep, the fall of a vehicle, and
// getting off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/character/walk_support.h"
#include "game/garage.h"

namespace {

using game::Character;
using garage::Garage;
using reaction_scene::Field;

// Kind numbers, used both to pick a vehicle in the garage and as the player's mobileNo while
// riding.
constexpr int kBoat = 2;
constexpr int kJeep = 3;
constexpr int kCar = 5;

// Compares axis by axis, so the tolerance is a box and not a radius: with 0.001 on each axis, two
// points may be about 0.0017 apart and still pass.
void expectNear(const eng::Vector3& a, const eng::Vector3& b, float within = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, within);
  EXPECT_NEAR(a.y, b.y, within);
  EXPECT_NEAR(a.z, b.z, within);
}

TEST(Vehicles, MountingTheJeepSeatsTheRiderInsideWithItsEngineLoop) {
  Garage g;
  ASSERT_TRUE(g.ready());
  // Ten metres keeps the companion out of the four-metre reach, so the checks below concern the
  // rider alone.
  g.standBeside(kJeep, 10);
  g.mount(kJeep);
  Character& p = g.player();
  EXPECT_TRUE(p.isMobile);
  EXPECT_EQ(p.mobileNo, kJeep);
  EXPECT_EQ(p.Mobile.get(), g.vehicle(kJeep));
  EXPECT_EQ(p.transform().parent(), &g.vehicle(kJeep)->transform());
  expectNear(p.transform().localPosition(), {0, 0, 0});
  EXPECT_TRUE(p.isSitdown);
  EXPECT_TRUE(g.sitsDown(p));
  auto* source = game::componentAt<eng::AudioSource>(p.audioSource);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(p.ridingLover, -1) << "the companion 10 m away stays";

  g.f.run.runFrames(1);
  EXPECT_EQ(g.getOffLine(), "(A)Get Off");
}

// Every marker and turning part is found in the vehicle and set where the
// vehicle table puts it; a few values of the table itself, by kind.
TEST(Vehicles, EachKindPlacesItsMarkersAndBindsItsTurningParts) {
  Garage g;
  ASSERT_TRUE(g.ready());
  // Literal positions for two markers guard the vehicle table itself: the comparison with the
  // table's own row further down would still pass if a table value were changed by mistake. Kinds
  // 5 and 7 share the same values here.
  struct Case {
    int kind;
    eng::Vector3 rightGrip, leftFoot;
    bool riderSits;
  } cases[] = {
      {0, {0.43f, 1.07f, 1.409f}, {0.773f, -0.204f, -0.547f}, false},
      {1, {1.065f, 2.55f, 1.37f}, {-0.55f, -0.29f, 0.12f}, false},
      {2, {0.582f, 0.929f, -0.658f}, {0.282f, 0.294f, -0.546f}, false},
      {3, {-0.176f, 0.414f, -0.128f}, {-0.405f, -0.301f, 0.22f}, true},
      {4, {0.25f, 1.52f, -0.92f}, {0.3f, 1.82f, -1.21f}, true},
      {5, {-0.275f, 0.544f, -0.472f}, {-0.375f, 0.119f, -0.075f}, true},
      {6, {0.303f, 0.787f, 0.161f}, {-0.161f, 0.219f, 0.143f}, false},
      {7, {-0.275f, 0.544f, -0.472f}, {-0.375f, 0.119f, -0.075f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    g.standBeside(c.kind, 10);
    Character& p = g.player();
    // Cleared so that a true flag after mounting comes from this mount and not from the seat of
    // the kind before it.
    p.isSitdown = false;
    g.mount(c.kind);
    const game::VehicleKind& row = *game::vehicleTable().kind(c.kind);
    eng::SceneObject* v = g.vehicle(c.kind);
    struct Marker {
      // A reference to the player's own field, so the list must not outlive the player. The name
      // serves as both the expected object name and the trace label.
      const eng::ObjectRef& field;
      const char* name;
      eng::Vector3 at;
    };
    for (const Marker& m :
         {Marker{p.BikeRightGrip, "RightGrip", row.markers.rightGrip.position},
          Marker{p.BikeLeftGrip, "LeftGrip", row.markers.leftGrip.position},
          Marker{p.gravity, "gravity", row.markers.gravity}, Marker{p.BikeLookAt, "BikeLookAt", row.markers.lookAt},
          Marker{p.BikeRightFoot, "RightFoot", row.markers.rightFoot},
          Marker{p.BikeLeftFoot, "LeftFoot", row.markers.leftFoot}}) {
      SCOPED_TRACE(m.name);
      ASSERT_TRUE(m.field);
      EXPECT_EQ(m.field->name(), m.name);
      // The same marker names are expected in all the kinds, so the name alone would not prove
      // that the marker belongs to the vehicle just mounted.
      EXPECT_TRUE(game::isWithin(m.field.get(), v));
      expectNear(m.field->transform().localPosition(), m.at);
    }
    expectNear(p.BikeRightGrip->transform().localPosition(), c.rightGrip);
    expectNear(p.BikeLeftFoot->transform().localPosition(), c.leftFoot);
    const eng::Quaternion grip = eng::Quaternion::euler(row.markers.rightGrip.rotation);
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1; its
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(eng::Quaternion::dot(p.BikeRightGrip->transform().localRotation(), grip)), 1, 1e-4);
    EXPECT_EQ(p.isSitdown, c.riderSits);
    // Checks that the names in the table exist in the scene's vehicle. Whether mounting binds them
    // to the player's fields is checked after the loop, for kind 0 and the car.
    for (const game::VehiclePart& part : row.parts) {
      SCOPED_TRACE(part.name);
      eng::SceneObject* found = Character::FindDeep(v, part.name);
      ASSERT_NE(found, nullptr) << "the scene's vehicle has the part";
    }
    // The loop does not clear the log itself, so this check can also catch a report left by an
    // earlier kind.
    EXPECT_FALSE(g.f.run.log.contains("player: no ")) << "nothing reported missing";
    // Gets off, so that the next kind is mounted by a player on foot; the assertion ends the test
    // if that failed.
    g.clickA();
    ASSERT_FALSE(p.isMobile);
  }
  // The turning parts the locomotion spins, by kind.
  g.standBeside(0, 10);
  g.mount(0);
  EXPECT_EQ(g.player().BikePedal->name(), "PedalPivot");
  EXPECT_EQ(g.player().BikeHandle->name(), "HandleSet");
  g.clickA();
  g.standBeside(kCar, 10);
  g.mount(kCar);
  EXPECT_EQ(g.player().CarKourinR->name(), "Wheel_Back_R");
  EXPECT_TRUE(game::isWithin(g.player().CarKourinR.get(), g.vehicle(kCar)));
}

TEST(Vehicles, ACompanionWithinFourMetresRidesAlongFrozenAtTheSeat) {
  Garage g;
  ASSERT_TRUE(g.ready());
  struct Case {
    float metres;
    // The two distances lie 0.1 m either side of the four-metre limit.
    bool rides;
  } cases[] = {{3.9f, true}, {4.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    g.standBeside(kJeep, c.metres);
    Character& friendly = g.companion();
    g.mount(kJeep);
    Character& p = g.player();
    // This branch goes on without getting off, leaving the player mounted, which suits the last
    // row. A row added after it would need the player off the jeep first.
    if (!c.rides) {
      EXPECT_EQ(p.ridingLover, -1);
      EXPECT_EQ(friendly.transform().parent(), nullptr);
      EXPECT_FALSE(friendly.wait);
      continue;
    }
    EXPECT_EQ(p.ridingLover, friendly.no);
    EXPECT_TRUE(friendly.wait);
    EXPECT_TRUE(friendly.freeze);
    EXPECT_TRUE(friendly.isSitdown);
    EXPECT_TRUE(g.sitsDown(friendly));
    EXPECT_EQ(friendly.transform().parent(), &g.vehicle(kJeep)->transform());
    expectNear(friendly.transform().localPosition(), {0.306f, -0.491f, -0.071f});
    // Half a second of running frames shows that the frozen companion keeps its seat, beyond being
    // placed there once by the mount.
    g.f.run.runSeconds(0.5);
    expectNear(friendly.transform().localPosition(), {0.306f, -0.491f, -0.071f});
    g.clickA();
  }
}

// Never ends by itself: it adds one at the end of each frame until its owner's routines are
// stopped. The counter must stay alive as long as the routine can resume.
eng::Routine countFrames(int* frames) {
  for (;;) {
    co_await eng::endOfFrame();
    ++*frames;
  }
}

// On the car and the convertible the companion sits frozen in place but its
// routines go on; on the others they stop.
TEST(Vehicles, OnlyTheCarsLeaveTheCompanionsRoutinesRunning) {
  Garage g;
  ASSERT_TRUE(g.ready());
  for (int kind : {kJeep, kCar}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    g.standBeside(kind, 3);
    int frames = 0;
    // Started before mounting, so there is a live routine for the mount to stop or to leave alone.
    g.companion().startRoutine(countFrames(&frames));
    g.mount(kind);
    ASSERT_EQ(g.player().ridingLover, g.companion().no);
    // The count so far doesn't matter, as frames may pass before this point. What counts is
    // whether it grows over the next five frames: it must on the car and must not on the jeep.
    const int atMount = frames;
    g.f.run.runFrames(5);
    EXPECT_EQ(frames > atMount, kind == kCar);
    EXPECT_TRUE(g.companion().freeze);
    EXPECT_EQ(g.companion().isSitdown, kind != kCar) << "the car's seat poses it without the flag";
    EXPECT_TRUE(g.sitsDown(g.companion()));
    g.clickA();
    // On the car the routine is still alive here. It has to stop before this pass of the loop
    // ends, because it writes to the local counter through a pointer.
    g.companion().stopAllRoutines();
  }
}

TEST(Vehicles, TheRiddenJeepDrivesWithTheStickHeldAndTheShadowUnderIt) {
  Garage g;
  ASSERT_TRUE(g.ready());
  // Three metres is within reach, so the companion comes along and can be checked as still
  // attached after the drive.
  g.standBeside(kJeep, 3);
  g.mount(kJeep);
  eng::SceneObject* jeep = g.vehicle(kJeep);
  const eng::Vector3 start = jeep->transform().position();
  eng::input().setAxis("Vertical", 1);
  g.f.run.runSeconds(3);
  eng::Vector3 moved = jeep->transform().position() - start;
  // Height is dropped so that a jeep merely settling on its wheels doesn't count as having driven.
  moved.y = 0;
  EXPECT_GT(moved.magnitude(), 3.0f);
  EXPECT_TRUE(game::componentAt<eng::CharacterController>(g.player().MobileCC)->isGrounded());
  Character& p = g.player();
  EXPECT_EQ(p.transform().parent(), &jeep->transform());
  EXPECT_EQ(g.companion().transform().parent(), &jeep->transform());
  EXPECT_TRUE(p.isGround);
  ASSERT_TRUE(g.f.m->shadow);
  // The shadow follows the jeep in x and z but stays at height 0.01, just above the ground. The
  // wider tolerance of 0.1 applies to all three axes.
  expectNear(g.f.m->shadow->transform().position(),
             {jeep->transform().position().x, 0.01f, jeep->transform().position().z}, 0.1f);
}

TEST(Vehicles, GettingOffPutsRiderAndCompanionBesideTheVehicleAndStopsTheLoop) {
  Garage g;
  ASSERT_TRUE(g.ready());
  struct Case {
    int kind;
    eng::Vector3 riderOffset;  // from the vehicle
    float companionBehind, companionUp;
  } cases[] = {{kJeep, {0, 0, 0}, 1.5f, 0}, {kBoat, {0, 1.5f, 0}, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    g.standBeside(c.kind, 3);
    g.mount(c.kind);
    Character& p = g.player();
    Character& friendly = g.companion();
    ASSERT_EQ(p.ridingLover, friendly.no);
    eng::SceneObject* v = g.vehicle(c.kind);
    g.clickA();
    // Read after getting off, so the offsets are measured from where the vehicle stands now.
    // Behind follows the vehicle's heading, while up is the world's.
    const eng::Vector3 at = v->transform().position();
    const eng::Vector3 behind = v->transform().forward() * -c.companionBehind + eng::Vector3::up() * c.companionUp;
    EXPECT_FALSE(p.isMobile);
    EXPECT_EQ(p.mobileNo, -1);
    EXPECT_FALSE(g.sitsDown(p));
    EXPECT_EQ(p.transform().parent(), nullptr);
    expectNear(p.transform().position(), at + c.riderOffset, 0.05f);
    EXPECT_EQ(friendly.transform().parent(), nullptr);
    expectNear(friendly.transform().position(), at + behind, 0.05f);
    EXPECT_FALSE(friendly.wait);
    EXPECT_FALSE(friendly.freeze);
    EXPECT_EQ(Field::balloon(friendly), "I really feel joy");
    EXPECT_EQ(p.ridingLover, -1);
    auto* source = game::componentAt<eng::AudioSource>(p.audioSource);
    ASSERT_NE(source, nullptr);
    // A one-shot sound may still be playing after getting off; what must not go on is a looping
    // one.
    EXPECT_FALSE(source->isPlaying() && source->loop);
    EXPECT_EQ(p.Mobile.get(), v) << "the vehicle left is still the player's";
  }
}

// A vehicle left in the air comes down to the ground; the player flying by
// is not grounded by it.
TEST(Vehicles, AVehicleLeftBehindSettlesWithoutGroundingAFlyer) {
  Garage g;
  ASSERT_TRUE(g.ready());
  // Riding first makes the jeep the player's vehicle, and it stays so after getting off. MobileCC
  // below therefore still refers to the jeep's controller.
  g.rideAndLeave(kJeep);
  eng::SceneObject* jeep = g.vehicle(kJeep);
  jeep->transform().setPosition(g.parked[kJeep] + eng::Vector3{0, 2, 0});
  Character& p = g.player();
  // The player hovers 2.5 m to the side and 3 m up, with the jump flag set, while the jeep starts
  // 2 m above its parking place.
  p.transform().setPosition(g.parked[kJeep] + eng::Vector3{-2.5f, 3, 0});
  p.isJump = true;
  bool everGrounded = false;
  for (int i = 0; i < 90; ++i) {
    g.f.run.runFrames(1);
    // Put back after each frame, so gravity can't bring the player down and ground it for real.
    // The flag read next is the one that frame left behind.
    p.transform().setPosition(g.parked[kJeep] + eng::Vector3{-2.5f, 3, 0});  // hovering
    // (the first frame still reads the ground the capsule stood on)
    everGrounded = everGrounded || (i > 0 && p.isGround);
  }
  EXPECT_FALSE(everGrounded);
  EXPECT_LT(jeep->transform().position().y, g.parked[kJeep].y + 0.25f) << "landed where it was parked";
  // The jeep's controller reports ground while the player's own isGround stayed false, so the two
  // are kept apart.
  EXPECT_TRUE(game::componentAt<eng::CharacterController>(p.MobileCC)->isGrounded());
}

TEST(Vehicles, ALeftBoatFloatsWhereItWasLeft) {
  Garage g;
  ASSERT_TRUE(g.ready());
  g.rideAndLeave(kBoat);
  // The height is taken after getting off. One second later it must match to within float
  // rounding, so the boat neither sinks nor drops as the lifted jeep does.
  const float surface = g.vehicle(kBoat)->transform().position().y;
  g.f.run.runSeconds(1);
  EXPECT_FLOAT_EQ(g.vehicle(kBoat)->transform().position().y, surface);
}

}  // namespace
