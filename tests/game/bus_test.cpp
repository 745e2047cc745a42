// The bus on the real school: who boards at its stations, who gets off where,
// and what holds it on its loop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/character/character.h"
#include "game/vehicle_scene.h"

namespace {

using game::Character;
using st = game::Character::st;
using vehicle_scene::Vehicles;

int stateOf(st s) { return static_cast<int>(s); }

TEST(Bus, AStudentWaitingAtBusStop1RidesToTheBeachAndGetsOffThere) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  Character* c = v.waiting(10, vehicle_scene::kBusStop1, st::busStop1);
  ASSERT_TRUE(c);
  ASSERT_TRUE(v.run.runUntil([&] { return v.halted(2); }, 6));
  EXPECT_TRUE(c->isBus);
  EXPECT_EQ(c->transform().parent(), &v.busObject->transform());
  const eng::Vector3 local = c->transform().localPosition();
  EXPECT_LE(std::abs(local.x), 1.2f);
  EXPECT_LE(std::abs(local.z), 5.0f);
  EXPECT_NEAR(local.y, 0.28f, 1e-4f);
  EXPECT_EQ(c->state, stateOf(st::mobile));
  EXPECT_EQ(c->nextState, stateOf(st::sea));
  EXPECT_FLOAT_EQ(c->rideRangeX, 1.2f);
  EXPECT_FLOAT_EQ(c->rideRangeZ, 5);
  EXPECT_FLOAT_EQ(c->rideFloorY, 0.28f);

  // The departure pass keeps a rider bound for the beach aboard on the town side.
  ASSERT_TRUE(v.run.runUntil([&] { return !v.bus->stopFlag; }, 6));
  EXPECT_TRUE(c->isBus);
  // On to the beach station from just before it.
  v.busAt({8, 0, -170}, -90, 3);
  ASSERT_TRUE(v.run.runUntil([&] { return v.halted(4); }, 4));
  EXPECT_FALSE(c->isBus);
  EXPECT_EQ(c->transform().parent(), nullptr);
  EXPECT_EQ(c->state, stateOf(st::sea));
  EXPECT_LT(c->transform().position().z, -160);
}

// One station pass (rideNPC) with a rider aboard, on either side.
TEST(Bus, RidersGetOffWhereTheyAreBoundOrWhenTheirNeedsPress) {
  struct Row {
    const char* what;
    int nextState;
    float hungry, urine;
    bool beach;     // the pass at the beach station, else at the town station
    bool staysOn;
    int stateAfter;  // when set down
  };
  const int sea = stateOf(st::sea);
  const int free = stateOf(st::freetime);
  const int afterSchool = stateOf(st::afterSchool);
  const Row rows[] = {
      {"bound for the beach, in town", sea, 0, 0, false, true, 0},
      {"bound for the beach, at the beach", sea, 0, 0, true, false, sea},
      {"hungry, in town", sea, 80, 0, false, false, free},
      {"hungry, at the beach", sea, 80, 0, true, false, sea},
      {"bound back, in town", afterSchool, 0, 0, false, false, afterSchool},
      {"bound back, at the beach", afterSchool, 0, 0, true, true, 0},
      {"hungry and bound back, in town", afterSchool, 76, 0, false, false, free},
      {"a follower, in town", -1, 0, 0, false, true, 0},
      {"a follower, at the beach", -1, 0, 0, true, true, 0},
      {"a follower who needs the toilet, in town", -1, 0, 80, false, false, free},
      {"a follower who needs the toilet, at the beach", -1, 0, 80, true, true, 0},
      {"just 75 hungry, in town", -1, 75, 75, false, true, 0},
  };
  Vehicles v;
  ASSERT_TRUE(v.ready());
  v.bus->setEnabled(false);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    v.busAt(row.beach ? vehicle_scene::kBeachStation : vehicle_scene::kTownStation, 0, 0);
    Character* c = v.rider(10, 0.5f, 2, row.nextState);
    ASSERT_TRUE(c);
    c->hungry = row.hungry;
    c->urine = row.urine;
    v.bus->rideNPC();
    EXPECT_EQ(c->isBus, row.staysOn);
    if (row.staysOn) {
      EXPECT_EQ(c->transform().parent(), &v.busObject->transform());
      EXPECT_EQ(c->state, stateOf(st::mobile));
    } else {
      EXPECT_EQ(c->transform().parent(), nullptr);
      EXPECT_EQ(c->state, row.stateAfter);
    }
    c->transform().setParent(nullptr);
    c->isBus = false;
  }
}

TEST(Bus, WhoBoardsAtAStation) {
  struct Row {
    const char* what;
    st waitingIn;
    float metres;  // from the bus, across the road
    int type;
    bool Character::*flag;  // set for the row, or none
    bool boards;
  };
  const Row rows[] = {
      {"waiting at bus stop 1", st::busStop1, 3.5f, 0, nullptr, true},
      {"waiting at bus stop 2", st::busStop2, 4, 0, nullptr, true},
      {"waiting too far off", st::busStop1, 6.2f, 0, nullptr, false},
      {"in free time beside the bus", st::freetime, 2, 0, nullptr, false},
      {"a zombie at the stop", st::busStop1, 3, 50, nullptr, false},
      {"frozen at the stop", st::busStop1, 3, 0, &Character::freeze, false},
      {"asleep at the stop", st::busStop1, 3, 0, &Character::sleep, false},
      {"dead at the stop", st::busStop1, 3, 0, &Character::isDead, false},
      {"petrified at the stop", st::busStop1, 3, 0, &Character::isRocked, false},
  };
  Vehicles v;
  ASSERT_TRUE(v.ready());
  v.bus->setEnabled(false);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    v.busAt(vehicle_scene::kTownStation, 180, 0);
    Character* c = v.waiting(10, vehicle_scene::kTownStation + eng::Vector3{-row.metres, 0, 0}, row.waitingIn);
    ASSERT_TRUE(c);
    c->type = row.type;
    c->nextState = stateOf(st::afterSchool);
    if (row.flag) c->*row.flag = true;
    v.bus->rideNPC();
    EXPECT_EQ(c->isBus, row.boards);
    if (row.boards) {
      // From bus stop 1 a rider is bound for the beach; from bus stop 2 it keeps where it was sent.
      EXPECT_EQ(c->nextState, stateOf(row.waitingIn == st::busStop1 ? st::sea : st::afterSchool));
      EXPECT_EQ(c->state, stateOf(st::mobile));
    } else {
      EXPECT_EQ(c->transform().parent(), nullptr);
      EXPECT_EQ(c->state, stateOf(row.waitingIn));
    }
    c->transform().setParent(nullptr);
    c->isBus = false;
    if (row.flag) c->*row.flag = false;
  }
}

TEST(Bus, ThePlayersBodyBoardsOnlyInAutoPlay) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  v.bus->setEnabled(false);
  v.busAt(vehicle_scene::kTownStation, 180, 0);
  Character* player = walkers::place(v.run, 2, vehicle_scene::kBusStop1);
  ASSERT_TRUE(player);
  player->state = stateOf(st::busStop1);
  v.bus->rideNPC();
  EXPECT_FALSE(player->isBus);
  game::Main::Auto = true;
  v.bus->rideNPC();
  EXPECT_TRUE(player->isBus);
  EXPECT_EQ(player->transform().parent(), &v.busObject->transform());
  EXPECT_EQ(player->nextState, stateOf(st::sea));
}

// The bus's stands on its way from the start to the town station: a passenger
// aboard from the start, a pedestrian on the road before the station.
TEST(Bus, APedestrianHoldsTheBusTwoSecondsAPassengerNeverAndAStationFive) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  Character* passenger = v.rider(10, 0, -2, -1);
  Character* pedestrian = v.student(11, {55, 0, 25});
  ASSERT_TRUE(passenger && pedestrian);
  struct Stand {
    double seconds;
    float z;
  };
  std::vector<Stand> stands;
  eng::Vector3 last = v.busObject->transform().position();
  int still = 0;
  const float frame = 1.0f / 60;
  // Until the bus has left the station again.
  while (stands.size() < 2 && v.run.engine().time().unscaledTime < 16) {
    v.run.runFrames(1);
    const eng::Vector3 now = v.busObject->transform().position();
    if (eng::Vector3::distance(now, last) < 1e-4f) {
      ++still;
    } else if (still > 0) {
      stands.push_back({still * frame, now.z});
      still = 0;
    }
    last = now;
  }
  ASSERT_EQ(stands.size(), 2u);
  EXPECT_NEAR(stands[0].seconds, 2, 2.5 * frame);
  EXPECT_GT(stands[0].z, 25);  // before reaching the pedestrian
  EXPECT_NEAR(stands[1].seconds, 5, 2.5 * frame);
  EXPECT_NEAR(stands[1].z, vehicle_scene::kTownStation.z, 0.6f);
  EXPECT_TRUE(passenger->isBus);
}

// A loop the bus cannot drive: the fault said once, and the bus stands.
TEST(Bus, ABusWithABrokenLoopStands) {
  struct Row {
    const char* what;
    std::function<void(game::bus&)> breakIt;
    const char* line;
  };
  const Row rows[] = {
      {"four way points", [](game::bus& b) { b.way.resize(4); }, "bus: needs 5 way points, has 4"},
      {"way point 2 gone", [](game::bus& b) { b.way[2] = {}; }, "bus: way point 2 is missing"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    game_test::GameRun run;
    eng::SceneObject* busObject = run.find("/bus");
    ASSERT_TRUE(busObject);
    row.breakIt(*busObject->getComponent<game::bus>());
    const eng::Vector3 at = busObject->transform().position();
    run.runSeconds(1);
    EXPECT_EQ(run.log.count(row.line), 1);
    EXPECT_EQ(busObject->transform().position(), at);
  }
}

}  // namespace
