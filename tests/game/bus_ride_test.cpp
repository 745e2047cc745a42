// The bus stops and the ride: waiters stand where the bus reaches them, a
// rider strolls on the bus floor, and the real bus carries students to the
// beach and back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/school_class.h"
#include "game/vehicle_scene.h"

namespace {

using game::Character;
using game::Main;
using school_class::balloonText;
using st = Character::st;
using vehicle_scene::Vehicles;

// Characters keep their state as an int, and -1 can stand for no state, so the enum is converted
// for calls and comparisons.
int of(st s) { return static_cast<int>(s); }

TEST(BusRide, TenWaitersAtBusStop1StandWithinReachOfTheHalt) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  // The balloon is compared with its English text below.
  Main::English = true;
  // With the bus off nobody is picked up, so all ten are still waiting when they are measured.
  v.bus->setEnabled(false);
  std::vector<Character*> waiters;
  for (int i = 0; i < 10; ++i) {
    // They start in a row 0.8 m apart, from x -4.0 to 3.2 relative to the stop, and 6 m off it in
    // z.
    Character* c = v.student(10 + i, vehicle_scene::kBusStop1 + eng::Vector3{-4.0f + 0.8f * static_cast<float>(i), 0, 6});
    ASSERT_NE(c, nullptr);
    c->newGoal0(of(st::busStop1), nullptr);
    waiters.push_back(c);
  }
  // Every waiter must show the line in the same frame; one without it keeps the wait going.
  ASSERT_TRUE(v.run.runUntil(
      [&] {
        for (Character* c : waiters)
          if (balloonText(*c) != "I'll go to\nsea.") return false;
        return true;
      },
      30));
  v.run.runSeconds(1);
  for (Character* c : waiters) {
    SCOPED_TRACE(c->no);
    EXPECT_EQ(c->state, of(st::busStop1));
    // Measured to where the bus halts, not to the stop itself, because boarding depends on that
    // distance.
    EXPECT_LT(eng::Vector3::distance(c->transform().position(), vehicle_scene::kTownStation), 6.0f);
  }
}

TEST(BusRide, ARiderStrollsOnTheFloorInShortSteps) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  v.bus->setEnabled(false);
  Main::speed4 = 10;
  // Starts near a corner of the floor, whose limits are 1.2 in x and 5.0 in z, so a careless step
  // would leave it at once.
  Character* c = v.rider(10, 1.0f, 4.5f, of(st::sea));
  ASSERT_NE(c, nullptr);
  c->newGoal0(of(st::mobile), nullptr);
  // On the bus the goal is in the bus's local space, so it is compared with the local position.
  eng::Vector3 target = c->goalPos;
  eng::Vector3 before = c->transform().localPosition();
  int targets = 0;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    v.run.runFrames(1);
    const eng::Vector3 local = c->transform().localPosition();
    EXPECT_LE(std::abs(local.x), 1.2f + 1e-4f);
    EXPECT_LE(std::abs(local.z), 5.0f + 1e-4f);
    EXPECT_NEAR(local.y, 0.28f, 1e-4f);
    if (c->goalPos != target) {
      target = c->goalPos;
      ++targets;
      EXPECT_LE(std::abs(target.x), 1.2f);
      EXPECT_LE(std::abs(target.z), 5.0f);
      // Steps are measured from the place in the frame before the new goal showed up. From the
      // start at 1.0 and 4.5, a goal may have x from -1.0 to 1.2 and z from 1.5 to 5.0.
      EXPECT_LE(std::abs(target.x - before.x), 2.0f);
      EXPECT_LE(std::abs(target.z - before.z), 3.0f);
    }
    before = local;
  }
  // Without this, a rider who never picked a new goal would pass the checks above.
  EXPECT_GE(targets, 5);
  EXPECT_TRUE(c->isBus);
  EXPECT_EQ(c->state, of(st::mobile));
}

TEST(BusRide, ARideWithoutABusIsFreeTime) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  Character* c = v.student(10, walkers::kField);
  ASSERT_NE(c, nullptr);
  // The student was never put aboard. The fallback happens within this call: no frame runs before
  // the checks, so the last one shows that the student was not moved.
  c->newGoal0(of(st::mobile), nullptr);
  EXPECT_EQ(c->state, of(st::freetime));
  EXPECT_EQ(v.run.log.count("#10 mobile without a bus"), 1);
  EXPECT_LT(eng::Vector3::distance(c->transform().position(), walkers::kField), 0.01f);
}

TEST(BusRide, AStudentFromBusStop1RidesTheRealBusToTheBeach) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  Character* c = v.student(10, vehicle_scene::kBusStop1 + eng::Vector3{-3, 0, 2});
  ASSERT_NE(c, nullptr);
  c->newGoal0(of(st::busStop1), nullptr);
  // The bus stays off while the student walks to the stop, then is set down just before the halt.
  v.bus->setEnabled(false);
  v.run.runSeconds(4);
  v.bus->setEnabled(true);
  // The last number goes with the halt that follows: 1 leads to halted(2) in town, 3 to halted(4)
  // at the beach.
  v.busAt({55, 0, 28}, 180, 1);
  ASSERT_TRUE(v.run.runUntil([&] { return v.halted(2); }, 10));
  ASSERT_TRUE(c->isBus);
  EXPECT_EQ(c->state, of(st::mobile));
  // The ride replaces the state, so the destination is kept in nextState until the student gets
  // off.
  EXPECT_EQ(c->nextState, of(st::sea));
  // Aboard through the town; on to the beach station from just before it.
  v.run.runSeconds(6);
  EXPECT_TRUE(c->isBus);
  v.busAt({8, 0, -170}, -90, 3);
  ASSERT_TRUE(v.run.runUntil([&] { return v.halted(4); }, 4));
  EXPECT_FALSE(c->isBus);
  EXPECT_EQ(c->state, of(st::sea));
  EXPECT_LT(c->transform().position().z, -160);
  const eng::Vector3 beach{0, 0, -192};
  EXPECT_TRUE(v.run.runUntil(
      [&] { return eng::Vector3::distance(c->transform().position(), beach) < 2.0f; }, 20));
}

TEST(BusRide, AtTheTownStationTheHungryGetOffAndFollowersStayAboard) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  Character* hungry = v.rider(10, 0.5f, 2, of(st::sea));
  Character* follower = v.rider(11, -0.5f, -2, -1);
  ASSERT_TRUE(hungry && follower);
  for (Character* c : {hungry, follower}) {
    c->money = 0;
    // Hunger is raised only after this call, so both begin the ride alike.
    c->newGoal0(of(st::mobile), nullptr);
  }
  hungry->hungry = 76;
  v.busAt({55, 0, 28}, 180, 1);
  ASSERT_TRUE(v.run.runUntil([&] { return v.halted(2); }, 10));
  EXPECT_FALSE(hungry->isBus);
  // Getting off also detaches the rider from the bus, which would otherwise carry them along.
  EXPECT_EQ(hungry->transform().parent(), nullptr);
  EXPECT_EQ(hungry->state, of(st::freetime));
  // The town lies at positive z and the beach far below zero, so the sign tells the side.
  EXPECT_GT(hungry->transform().position().z, 0);
  EXPECT_TRUE(follower->isBus);
  EXPECT_EQ(follower->state, of(st::mobile));
}

TEST(BusRide, AtSevenABeachGoerTakesTheBusBackAndGoesHomeFromTown) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  Main::English = true;
  v.bus->setEnabled(false);
  Character* c = v.student(10, {0, 0, -186});
  ASSERT_NE(c, nullptr);
  c->newGoal0(of(st::sea), nullptr);
  v.run.runSeconds(2);
  // Called directly, so the test need not wait for the clock. Going home is parked in nextState
  // through the wait and the ride, and becomes the state on getting off in town.
  v.main->AfterSchool2();
  EXPECT_EQ(c->state, of(st::busStop2));
  EXPECT_EQ(c->nextState, of(st::afterSchool));
  EXPECT_TRUE(c->isUniform(c->no));
  // At the stop by the beach, in reach of the halt.
  ASSERT_TRUE(v.run.runUntil(
      [&] { return c->isGoal && eng::Vector3::distance(c->transform().position(), vehicle_scene::kBusStop2) < 2; },
      20));
  v.run.runSeconds(1);
  EXPECT_LT(eng::Vector3::distance(c->transform().position(), vehicle_scene::kBeachStation), 6.0f);
  v.bus->setEnabled(true);
  v.busAt({8, 0, -170}, -90, 3);
  ASSERT_TRUE(v.run.runUntil([&] { return v.halted(4); }, 4));
  // The halt where beach visitors get off also takes on those who wait to go back.
  ASSERT_TRUE(c->isBus);
  EXPECT_EQ(c->state, of(st::mobile));
  EXPECT_EQ(c->nextState, of(st::afterSchool));
  // Off in town at the next station.
  v.busAt({55, 0, 28}, 180, 1);
  ASSERT_TRUE(v.run.runUntil([&] { return v.halted(2); }, 10));
  EXPECT_FALSE(c->isBus);
  EXPECT_EQ(c->state, of(st::afterSchool));
  EXPECT_GT(c->transform().position().z, 0);
}

}  // namespace
