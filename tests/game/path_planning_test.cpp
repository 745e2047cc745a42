// Planning walks on the school's navigation mesh and the walk routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <tuple>
#include <vector>

#include "case_names.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace {

using game::Main;
using game_test::GameRun;

// Adds up the straight legs between neighbouring corners. An empty path or a single corner has no
// leg and gives 0. DeskWalk turns the result into its time limit.
float pathLength(const std::vector<eng::Vector3>& corners) {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += eng::Vector3::distance(corners[i - 1], corners[i]);
  return length;
}

// Projects p onto the line through a and b and clamps the fraction t to 0..1, so a point past
// either end is measured to that end. When a and b coincide, t stays 0, which avoids a division by
// zero and gives the distance to a.
float distanceToSegment(const eng::Vector3& p, const eng::Vector3& a, const eng::Vector3& b) {
  const eng::Vector3 ab = b - a;
  const float t = ab.sqrMagnitude() > 0 ? std::clamp(eng::Vector3::dot(p - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f) : 0;
  return eng::Vector3::distance(p, a + ab * t);
}

// Takes the nearest of all legs, not just the one being walked. Starting from the first corner
// gives a one-point path a real distance; an empty path gives 0.
float distanceToPath(const eng::Vector3& p, const std::vector<eng::Vector3>& corners) {
  float best = corners.empty() ? 0 : eng::Vector3::distance(p, corners.front());
  for (std::size_t i = 1; i < corners.size(); ++i) best = std::min(best, distanceToSegment(p, corners[i - 1], corners[i]));
  return best;
}

// Student 10 from the spawn point to its desk at several game speeds and
// frame rates: it arrives in time, stands on each corner as it turns and
// never strays from its planned line (an overshooting walker swings round
// corners, at worst for ever).
class DeskWalk : public testing::TestWithParam<std::tuple<float, float>> {};

TEST_P(DeskWalk, ArrivesOnTheSnappedGoalAlongItsCorners) {
  const auto [gameSpeed, fps] = GetParam();
  GameRun run(1, fps);
  ASSERT_TRUE(run.loaded());
  eng::SceneObject* spawn = run.find("/WayPoint/Spawn");
  eng::SceneObject* desk = run.find("/School/ClassRoom (1)/Chair (2)");
  ASSERT_NE(spawn, nullptr);
  ASSERT_NE(desk, nullptr);
  // The list needs an entry at index 10 before the desk can be stored there; the other 47 stay
  // null.
  Main::studentChair.assign(48, nullptr);
  Main::studentChair[10] = desk;
  Main::speed4 = gameSpeed;
  game::Character* c = walkers::place(run, 10, spawn->transform().position());
  ASSERT_NE(c, nullptr);
  c->speed = 4;
  c->goal = c->getMyDesk(10);
  ASSERT_EQ(c->goal.get(), desk);
  c->calcPath();
  c->isGoal = false;
  c->isGoal2 = false;
  // A copy, so the walk is still measured against this first plan if the character's own path
  // changes later.
  const std::vector<eng::Vector3> corners = c->path;
  ASSERT_GE(corners.size(), 2u);
  // Corner 0 is the start of the path, so the first corner to walk to is number 1.
  EXPECT_EQ(c->index, 1);
  EXPECT_EQ(c->NextPos, corners[1]);
  // Walking time at speed 4 times the game speed, plus 2 s of slack: a 40 m path at game speed 2
  // gets 40 / 8 + 2 = 7 s.
  const float limit = pathLength(corners) / (4 * gameSpeed) + 2;

  int index = c->index;
  float worstStray = 0;
  const bool arrived = run.runUntil(
      [&] {
        const eng::Vector3 at = c->transform().position();
        worstStray = std::max(worstStray, distanceToPath(at, corners));
        // The local index still names the corner walked to until now, so in the frame of the turn
        // the character must stand on that corner, not on the next.
        if (c->index != index) {
          EXPECT_EQ(at, corners[static_cast<std::size_t>(index)]) << "turned at corner " << index << " off it";
          index = c->index;
        }
        // Either flag ends the run, so an arrival reported through isGoal2 fails the checks below
        // instead of running into the time limit.
        return c->isGoal || c->isGoal2;
      },
      limit);
  ASSERT_TRUE(arrived) << "not there after " << limit << " s";
  EXPECT_TRUE(c->isGoal);
  EXPECT_FALSE(c->isGoal2);
  EXPECT_EQ(c->transform().position(), c->goalPos);
  EXPECT_LE(worstStray, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(PathPlanning, DeskWalk,
                         testing::Combine(testing::Values(1.0f, 2.0f, 7.0f), testing::Values(60.0f, 30.0f)),
                         [](const testing::TestParamInfo<std::tuple<float, float>>& info) {
                           // A stream writes 7.0f as 7, so the words read "speed 7 at 30 fps"
                           // before they are made into a test name.
                           std::ostringstream words;
                           words << "speed " << std::get<0>(info.param) << " at " << std::get<1>(info.param) << " fps";
                           return test_names::asTestName(words.str());
                         });

TEST(PathPlanning, GotoPosToAPointFarFromTheMeshPausesAndReplansUntilStopped) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  game::Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  c->speed = 4;
  // The target lies 30 below the field, out of reach of any plan.
  eng::Routine walk = c->startRoutine(c->gotoPos(walkers::kField + eng::Vector3(0, -30, 0)));
  // Each failed plan gives a 2 s pause with `wait` set, then a new plan.
  std::vector<double> pauseStarts;
  std::vector<double> pauseEnds;
  bool waiting = false;
  // The condition returns false every time, so it serves as a per-frame observer and the run lasts
  // the full 7 s.
  run.runUntil(
      [&] {
        // Only a change of the flag is noted. As waiting begins false, a start comes first and
        // pauseEnds[i] closes pauseStarts[i].
        if (c->wait != waiting) (c->wait ? pauseStarts : pauseEnds).push_back(run.engine().time().time);
        waiting = c->wait;
        return false;
      },
      7);
  // With 2 s pauses, starts fall near 0, 2, 4 and 6 s, so 7 s leaves room for these minimum
  // counts.
  ASSERT_GE(pauseStarts.size(), 3u);
  ASSERT_GE(pauseEnds.size(), 2u);
  for (std::size_t i = 0; i < pauseEnds.size(); ++i) EXPECT_NEAR(pauseEnds[i] - pauseStarts[i], 2.0, 0.05);
  // The next pause follows the new plan's failure within a frame or two.
  EXPECT_LT(pauseStarts[1] - pauseEnds[0], 0.1);
  EXPECT_TRUE(walk.alive());
  c->stopAllRoutines();
  run.runFrames(2);
  EXPECT_FALSE(walk.alive());
}

TEST(PathPlanning, MoveEndsOnTheMarkersPlacementAtArrival) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  game::Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  c->speed = 2;
  eng::SceneObject* marker = run.scene().createObject("marker");
  marker->transform().setPosition(walkers::kField + eng::Vector3(0, 0, 6));
  eng::Routine walk = c->startRoutine(c->move(marker));
  run.runSeconds(1);
  // After one second the walk of 6 at speed 2 is still under way, so matching this new placement
  // shows that the marker is read again later, not just at the start.
  marker->transform().setPositionAndRotation(walkers::kField + eng::Vector3(1, 0.5f, 7),
                                             eng::Quaternion::euler(0, 90, 0));
  ASSERT_TRUE(run.runUntil([&] { return walk.finished(); }, 10));
  EXPECT_EQ(c->transform().position(), marker->transform().position());
  EXPECT_EQ(c->transform().rotation(), marker->transform().rotation());
}

TEST(PathPlanning, APlanWithOneCornerLeavesNextPosZero) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  game::Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  // A value other than zero, so the zero expected below must come from calcPath.
  c->NextPos = {5, 5, 5};
  // Planned to where it stands: the path is the one point.
  c->goalPos = c->transform().position();
  c->calcPath();
  if (c->path.size() != 1) GTEST_SKIP() << "the mesh gave " << c->path.size() << " corners for a walk of zero length";
  // Index and length are both 1: the index is already past the only corner and there is nothing
  // left to walk to.
  EXPECT_EQ(c->index, 1);
  EXPECT_EQ(c->length, 1);
  EXPECT_EQ(c->NextPos, eng::Vector3::zero());
}

TEST(PathPlanning, ABusRiderIsPlannedIntoTheFloorRectangle) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  game::Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  c->isBus = true;
  c->rideRangeX = 1.2f;
  c->rideRangeZ = 5;
  c->rideFloorY = 0.7f;
  c->goalPos = {3, 2, 7};
  c->calcPath();
  // Both x and z exceed their ranges: 3 becomes 1.2, 7 becomes 5, and the height drops from 2 to
  // the floor's 0.7.
  EXPECT_EQ(c->goalPos, eng::Vector3(1.2f, 0.7f, 5));
  c->goalPos = {0.5f, 2, -1};
  c->calcPath();
  // A goal inside the rectangle is left alone, its height of 2 included.
  EXPECT_EQ(c->goalPos, eng::Vector3(0.5f, 2, -1));
}

}  // namespace
