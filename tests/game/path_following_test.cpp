// The walk step: re-planning after a followed character, direct pursuit, the
// level rule for corners, what walking costs, the bus floor and separation.
#include <gtest/gtest.h>

#include <cmath>

#include "case_names.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game_test::GameRun;

struct FollowCase {
  float moved;
  bool replans;
};

// GoogleTest finds this overload by the argument's type and uses it to print the case; the
// overloads further down do the same for their cases.
void PrintTo(const FollowCase& c, std::ostream* os) {
  *os << "target moved " << c.moved << " m: " << (c.replans ? "replans" : "keeps its plan");
}

class FollowReplan : public testing::TestWithParam<FollowCase> {};

// The target stands 12 m ahead and is shifted sideways. At 1.1 m the follower's goalPos changes,
// at 0.9 m it keeps the old plan although the target is no longer exactly there.
TEST_P(FollowReplan, AFollowerReplansOnlyWhenItsTargetMovedMoreThanAMetre) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  Character* target = walkers::place(run, 11, walkers::kField + eng::Vector3(0, 0, 12));
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(target && c);
  c->speed = 0.5f;
  c->goalNo = 11;
  c->goal = nullptr;
  c->calcPath();
  // Cleared after planning, so that the walk starts out as not yet arrived.
  c->isGoal = false;
  c->isGoal2 = false;
  run.runSeconds(0.2);
  const eng::Vector3 planned = c->goalPos;
  target->transform().setPosition(target->transform().position() + eng::Vector3(GetParam().moved, 0, 0));
  // Re-planning waits for a timer and does not happen on every frame, so the follower gets a full
  // second to notice the move.
  run.runSeconds(1.0);
  EXPECT_EQ(c->goalPos != planned, GetParam().replans) << "goal now " << c->goalPos.x << ", " << c->goalPos.z;
}

INSTANTIATE_TEST_SUITE_P(PathFollowing, FollowReplan,
                         testing::Values(FollowCase{1.1f, true}, FollowCase{0.9f, false}), test_names::byPrinter);

// A pursuer 1.8 m from the player steers straight at it (a walk that costs
// no power); when the player jumps it keeps to its path (which does).
TEST(PathFollowing, APursuerSteersStraightAtAStandingPlayerButNotAtAJumpingOne) {
  for (const bool jumping : {false, true}) {
    GameRun run;
    ASSERT_TRUE(run.loaded());
    // In flight the player hovers 0.4 m up, the stick just off centre so that
    // it flies level (with the stick idle its own frame lands it).
    Character* player = walkers::place(run, 2, walkers::kField + eng::Vector3(0, jumping ? 0.4f : 0.0f, 1.8f));
    Character* c = walkers::place(run, 10, walkers::kField);
    ASSERT_TRUE(player && c);
    player->isJump = jumping;
    if (jumping) eng::input().setAxis("Horizontal", 0.05f);
    c->state = static_cast<int>(Character::st::gotoCapture);
    c->speed = 1;
    c->goalNo = 2;
    c->goal = nullptr;
    c->calcPath();
    c->isGoal = false;
    c->isGoal2 = false;
    c->timer = 5;  // no re-plan during the check
    c->power = 50;
    run.runSeconds(0.5);
    // Both walks close in from 1.8 m, so distance cannot tell them apart; the power spent does.
    EXPECT_LT(c->getDistance(2), 1.5f) << (jumping ? "jumping" : "standing");
    // Resting, the frame step gives back 0.1 a second.
    const float rested = 50 + 0.1f * 0.5f;
    if (jumping)
      EXPECT_LT(c->power, rested - 0.02f);
    else
      EXPECT_NEAR(c->power, rested, 1e-3f);
  }
}

struct LevelCase {
  float below;
  bool level;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "corner " << c.below << " m below: " << (c.level ? "level" : "not level");
}

class CornerLevel : public testing::TestWithParam<LevelCase> {};

// A corner only 0.2 m away sideways is reached in one step if it counts as level: the walker is
// put exactly on it and index moves on to 2. At 1.6 m below, it is not reached and index stays at
// 1.
TEST_P(CornerLevel, ACornerOnAStairBelowCountsAsLevelWithinOneAndAHalfMetres) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  run.runFrames(1);
  const eng::Vector3 here = c->transform().position();
  const eng::Vector3 corner = here + eng::Vector3(0.2f, -GetParam().below, 0);
  // The path is written by hand: entry 0 is the start and index 1 is the corner being walked to.
  c->path = {here, corner, here + eng::Vector3(5, 0, 0)};
  c->index = 1;
  c->goalPos = here + eng::Vector3(5, 0, 0);
  c->speed = 1;
  c->isGoal = false;
  // Called directly, so exactly one walk step is judged.
  c->followPath();
  EXPECT_EQ(c->transform().position() == corner, GetParam().level);
  EXPECT_EQ(c->index, GetParam().level ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(PathFollowing, CornerLevel, testing::Values(LevelCase{1.4f, true}, LevelCase{1.6f, false}),
                         test_names::byPrinter);

// Measured against a twin standing still in the same state, whose needs the
// frame step moves the same way.
TEST(PathFollowing, TenSecondsOfWalkingAtSpeedOneCostPowerAndHungerExceptAfterSchool) {
  // Only the difference to the twin counts. Ten seconds cost 1.5 power and add 0.6 hunger, that is
  // 0.15 and 0.06 a second, while the same walk after school costs neither.
  for (const int state : {static_cast<int>(Character::st::freetime), static_cast<int>(Character::st::afterSchool)}) {
    GameRun run;
    ASSERT_TRUE(run.loaded());
    Character* c = walkers::place(run, 10, walkers::kField);
    Character* twin = walkers::place(run, 11, walkers::kField + eng::Vector3(-3, 0, 0));
    ASSERT_TRUE(c && twin);
    for (Character* each : {c, twin}) {
      each->state = state;
      each->power = 50;
    }
    c->speed = 1;
    // Far enough away that the walk lasts the full ten seconds; the assertion after the run makes
    // sure of it, since an early arrival would lower the cost.
    c->goalPos = walkers::kField + eng::Vector3(0, 0, 30);
    c->calcPath();
    c->isGoal = false;
    c->isGoal2 = false;
    run.runSeconds(10);
    ASSERT_FALSE(c->isGoal || c->isGoal2);
    const bool costs = state != static_cast<int>(Character::st::afterSchool);
    EXPECT_NEAR(c->power - twin->power, costs ? -1.5f : 0, 0.02f);
    EXPECT_NEAR(c->hungry - twin->hungry, costs ? 0.6f : 0, 0.01f);
  }
}

// The rectangle reaches 1.2 m to either side and 5 m forwards and back, in the bus's own axes. The
// goal at x 4 and z 9 is cut to 1.2 and 5, so the rider ends in that corner.
TEST(PathFollowing, ABusRiderStaysOnTheFloorRectangle) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  eng::SceneObject* bus = run.scene().createObject("bus");
  // Turned by 30 degrees, so that limits applied along the world's axes would not pass the checks
  // on the local position.
  bus->transform().setPositionAndRotation(walkers::kField, eng::Quaternion::euler(0, 30, 0));
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  c->transform().setParent(&bus->transform(), false);
  c->transform().setLocalPosition({0, 0.7f, 0});
  c->isBus = true;
  c->rideRangeX = 1.2f;
  c->rideRangeZ = 5;
  c->rideFloorY = 0.7f;
  c->speed = 3;
  game::Main::speed4 = 7;
  // A goal outside the rectangle, set past the plan as a routine might.
  c->goalPos = {4, 0.7f, 9};
  c->isGoal = false;
  c->isGoal2 = false;
  // The condition never becomes true: it serves to check the limits throughout the two seconds and
  // not only at the end.
  run.runUntil(
      [&] {
        const eng::Vector3 local = c->transform().localPosition();
        EXPECT_LE(std::fabs(local.x), 1.2f + 1e-4f);
        EXPECT_LE(std::fabs(local.z), 5 + 1e-4f);
        EXPECT_NEAR(local.y, 0.7f, 1e-5f);
        return false;
      },
      2);
  EXPECT_EQ(c->transform().localPosition(), eng::Vector3(1.2f, 0.7f, 5));
}

struct SeparationCase {
  bool mini;
  float push;
};

void PrintTo(const SeparationCase& c, std::ostream* os) {
  *os << (c.mini ? "personalSpaceMini" : "personalSpace") << " pushes " << c.push << " m";
}

class Separation : public testing::TestWithParam<SeparationCase> {};

// Two characters on one spot give no direction to part in, so the caller goes straight back along
// z, by 1.1 m or by 0.5 m in the mini form, with no sideways drift.
TEST_P(Separation, TwoOnOneSpotPushTheCallerBackOntoTheMesh) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  Character* other = walkers::place(run, 11, walkers::kField);
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(other && c);
  run.runFrames(1);
  // Set after the frame has run, because that frame may have moved either of them and the two must
  // coincide exactly.
  other->transform().setPosition(c->transform().position());
  const eng::Vector3 before = c->transform().position();
  if (GetParam().mini)
    c->personalSpaceMini();
  else
    c->personalSpace();
  const eng::Vector3 moved = c->transform().position() - before;
  EXPECT_NEAR(moved.z, -GetParam().push, 0.05f);
  EXPECT_NEAR(moved.x, 0, 0.05f);
  // Being put back onto the mesh must not leave the agent switched on.
  EXPECT_FALSE(c->gameObject().getComponent<eng::NavMeshAgent>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(PathFollowing, Separation,
                         testing::Values(SeparationCase{false, 1.1f}, SeparationCase{true, 0.5f}), test_names::byPrinter);

}  // namespace

namespace {

// The cache answers state questions; a character seated (or in a gesture)
// finishes it before the walk step moves it.
TEST(PathFollowing, TheAnimationCacheHoldsASeatedWalkerUntilItStandsUp) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  game::Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  walkers::cameraNear(*c);
  run.runFrames(2);
  auto* animator = c->anim->getComponent<eng::Animator>();
  // The parameter is set along with the state, because followPath asks the character to stand by
  // clearing it.
  animator->setBool("SitDown", true);
  animator->play("SitDown", 0);
  run.runFrames(1);
  // isAnime answers from what this call stores, so it has to come after the frame in which the
  // animator took up the new state.
  c->CacheUpdate();
  EXPECT_TRUE(c->isAnime("SitDown"));
  EXPECT_FALSE(c->isAnime("Walk"));
  EXPECT_FALSE(c->isAnimeTransit("SitDown -> idle"));
  c->speed = 1;
  c->goalPos = walkers::kField + eng::Vector3(0, 0, 5);
  c->calcPath();
  c->isGoal = false;
  c->isGoal2 = false;
  const eng::Vector3 seated = c->transform().position();
  // A single step: it leaves the walker where it sits and only clears the parameter, even though a
  // path is ready.
  c->followPath();
  EXPECT_EQ(c->transform().position(), seated);
  EXPECT_FALSE(animator->getBool("SitDown")) << "asked to stand up";
}

}  // namespace
