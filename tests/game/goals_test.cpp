// Goal pickers, the free-seat pool and random reachable points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/app/engine.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

// Checks how a character picks its next goal: a free seat, its desk, a teacher's chair, the toilet
// spot or a random point on the walkable mesh. Seats are tracked in two static tables indexed by
// seat number, FreeSeats for claims and sittingSeat for who sits there, holding a roster number or
// -1. GoalsRun loads the school and places one character, by default number 10; a test then fills
// the tables or fixes the random source before asking for a goal. Because picks are random, tests
// either replay the draws, search for a seed or accept a range of results.
std::string seatPath(int n) { return "/School/FreeSeat/Chair (" + std::to_string(n) + ")"; }

// A seed whose first draw from 0..13 is `roll`.
std::uint32_t seedRolling(int roll) {
  // The loop has no upper limit, so a roll that the range cannot produce would keep it running.
  for (std::uint32_t seed = 1;; ++seed) {
    eng::Random r(seed);
    if (r.range(0, 13) == roll) return seed;
  }
}

struct GoalsRun {
  GameRun run;
  Character* c = nullptr;
  eng::SceneObject* desk = nullptr;
  explicit GoalsRun(int type = 0, int sex = 0, int no = 10) {
    desk = run.find("/School/ClassRoom (1)/Chair (2)");
    // The table is static, so it is refilled whole. Index 10 matches the default roster number,
    // which makes this chair that character's desk.
    Main::studentChair.assign(48, nullptr);
    Main::studentChair[10] = desk;
    c = walkers::place(run, no, walkers::kField, type, sex);
    c->toilet03 = run.find("/School/Toilet/Toilet03");
  }
};

TEST(Goals, WithEveryFreeTimeSeatTakenTheSearchGivesUpAfter74TriesForTheDesk) {
  GoalsRun g;
  ASSERT_TRUE(g.c && g.desk);
  // Seats 0 to 10 go to numbers 30 to 40, so none is free and none belongs to character 10.
  for (int i = 0; i <= 10; ++i) Main::FreeSeats[static_cast<std::size_t>(i)] = 30 + i;
  g.c->power = 25;  // tired: straight to the seat search
  // This copies the random source before the call. Making the same draws on the copy must bring
  // both to the same state, so the equal next values at the end confirm the number of tries.
  eng::Random replay = eng::gameRandom();
  g.c->getFreeTimeGoal();
  EXPECT_EQ(g.c->goal.get(), g.desk);
  EXPECT_EQ(g.c->fukidasi->getComponent<eng::TextMesh>()->text, "我累了");
  // The roll, the two offset draws and 74 seat draws.
  replay.range(0, 13);
  replay.range(-0.5f, 0.5f);
  replay.range(-0.5f, 0.5f);
  for (int t = 0; t < 74; ++t) replay.range(0, 10);
  EXPECT_EQ(replay.nextU32(), eng::gameRandom().nextU32());
}

TEST(Goals, ATiredStudentSaysSoAndClaimsAFreeTimeSeat) {
  GoalsRun g;
  ASSERT_TRUE(g.c);
  g.c->power = 25;
  g.c->getFreeTimeGoal();
  EXPECT_EQ(g.c->fukidasi->getComponent<eng::TextMesh>()->text, "我累了");
  int claimed = -1;
  for (int i = 0; i < 37; ++i)
    if (Main::FreeSeats[static_cast<std::size_t>(i)] == 10) claimed = i;
  ASSERT_GE(claimed, 0);
  // The scan covers 37 seats, but a free-time claim must fall among the first eleven.
  EXPECT_LE(claimed, 10);
  EXPECT_EQ(g.c->goal.get(), g.run.find(seatPath(claimed)));
  // Claiming a seat does not mark it as sat on; that table stays at -1.
  EXPECT_EQ(Main::sittingSeat[static_cast<std::size_t>(claimed)], -1);
}

TEST(Goals, AClaimLeftMoreThanTwoMetresAwayIsGivenUpBeforeTheNewPick) {
  GoalsRun g;
  ASSERT_TRUE(g.c);
  eng::SceneObject* seat = g.run.find(seatPath(4));
  ASSERT_NE(seat, nullptr);
  // 2.5 m is just past the 2 m limit, so the claim on seat 4 counts as left behind.
  g.c->transform().setPosition(seat->transform().position() + eng::Vector3(2.5f, 0, 0));
  Main::FreeSeats[4] = 10;
  Main::sittingSeat[4] = 10;
  g.c->getFreeTimeGoal();
  EXPECT_EQ(Main::sittingSeat[4], -1);
  // Unless the new pick took the same seat again.
  if (g.c->goal.get() != seat) {
    EXPECT_EQ(Main::FreeSeats[4], -1);
  }
}

TEST(Goals, HomeroomTeachersSitInTheTeacherRoomByRosterNumber) {
  GoalsRun g(1, 0, Main::TeacherStartNo + 3);
  ASSERT_TRUE(g.c);
  g.c->getFreeTimeGoal();
  EXPECT_EQ(g.c->goal.get(), g.run.find("/School/TeacherRoom/Chair (3)"));
}

TEST(Goals, RollingFiveSendsAGirlToTheToiletSpotAndABoyToARandomPoint) {
  for (const int sex : {0, 1}) {
    GoalsRun g(0, sex);
    ASSERT_TRUE(g.c && g.c->toilet03);
    // The seed is set after the scene is built, so draws made during loading cannot use up the
    // roll of 5.
    eng::gameRandom().setSeed(seedRolling(5));
    // A point far from the field shows whether goalPos was written at all.
    const eng::Vector3 before{100, 100, 100};
    g.c->goalPos = before;
    g.c->getFreeTimeGoal();
    if (sex == 0) {
      EXPECT_EQ(g.c->goal.get(), g.c->toilet03.get());
      EXPECT_LE(std::fabs(g.c->goalBias.x), 0.5f);
      EXPECT_LE(std::fabs(g.c->goalBias.z), 0.5f);
      EXPECT_EQ(g.c->goalBias.y, 0);
    } else {
      EXPECT_EQ(g.c->goal.get(), nullptr);
      EXPECT_NE(g.c->goalPos, before);
      // Five metres along both axes is about 7.07 m on the diagonal; with 5 m more the bound is
      // about 12.07 m.
      EXPECT_LT(eng::Vector3::distance(g.c->goalPos, walkers::kField), 5 * std::sqrt(2.0f) + 5);
    }
  }
}

TEST(Goals, SeatOpinionsAverageOverTheRangeAndReadGuardsAsZero) {
  GoalsRun g;
  ASSERT_TRUE(g.c);
  g.c->reputation[20] = 55;
  Main::FreeSeats[5] = 20;
  // Seats 0 to 10 make eleven, and the one known opinion is 55, so the average is 55 / 11 = 5.
  EXPECT_FLOAT_EQ(g.c->sumSeatEval(3, 0, 10), 5);
  // Seat 3 is the one asked about; a guard (numbered past the 70 opinions)
  // counts as opinion 0 and still in the divisor.
  Main::FreeSeats[3] = 20;
  Main::FreeSeats[6] = 72;
  // Had seat 3 been counted, the sum would be 110 and the average 10.
  EXPECT_FLOAT_EQ(g.c->sumSeatEval(3, 0, 10), 5);
  EXPECT_TRUE(g.run.log.contains("no opinion kept about character 72"));
  // sumSeatEvalNow makes the same average from sittingSeat instead of the claims.
  Main::sittingSeat[5] = 20;
  EXPECT_FLOAT_EQ(g.c->sumSeatEvalNow(3, 0, 10), 5);
  g.c->updateSeat();
  EXPECT_EQ(Main::sittingSeat[5], 20);
}

TEST(Goals, EscapePointsLieOnTheWalkableMeshOrAreTheAskedPoint) {
  GoalsRun g;
  ASSERT_TRUE(g.c);
  eng::NavMesh* mesh = g.run.engine().service<eng::NavMesh>();
  ASSERT_NE(mesh, nullptr);
  const eng::Vector3 yard = walkers::kField;
  for (int i = 0; i < 10; ++i) {
    const eng::Vector3 p = g.c->getEscapePos(yard, 4);
    // The asked point is what a failed search returns, so getting it back here would mean that no
    // candidate was found.
    ASSERT_NE(p, yard);
    auto on = mesh->samplePosition(p, 0.01f, 1);
    EXPECT_TRUE(on.has_value());
    EXPECT_LT(eng::Vector3::distance(p, yard), 4 * std::sqrt(2.0f) + 3.5f);
  }
  // Far below the yard no candidate has mesh within 3 m: the point asked about.
  const eng::Vector3 deep = yard + eng::Vector3(0, -30, 0);
  EXPECT_EQ(g.c->getEscapePos(deep, 4), deep);
  EXPECT_FALSE(g.c->gameObject().getComponent<eng::NavMeshAgent>()->enabled());
}

}  // namespace
