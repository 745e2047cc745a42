// The shrine: visitors pray in front of it and go back to free time; the
// shrine maiden ends at her post facing as it faces.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using st = Character::st;

// Sends characters to the shrine's way points and checks where they stand and which way they face.
// A test finds its way point in Main2's list, places characters nearby, gives them a goal state
// through newGoal0 and runs the game until a condition holds or a limit passes. Positions are
// judged relative to the way point, so the checks do not depend on where the shrine lies.
int of(st s) { return static_cast<int>(s); }

// Gives null when the Main2 object, its component or the index is absent, so a test can fail on an
// assertion before it reads a position.
eng::SceneObject* wayPoint(GameRun& run, std::size_t index) {
  eng::SceneObject* o = run.find("/Main2");
  auto* pools = o ? o->getComponent<game::Main2>() : nullptr;
  return pools && index < pools->wayPoints.size() ? pools->wayPoints[index].get() : nullptr;
}

TEST(Shrine, TenVisitorsPrayInFrontOfTheShrineFacingNorthThenFreeTime) {
  GameRun run;
  walkers::startUp(run);
  Main::speed4 = 4;
  eng::SceneObject* shrine = wayPoint(run, 13);
  ASSERT_NE(shrine, nullptr);
  const eng::Vector3 at = shrine->transform().position();
  std::vector<Character*> visitors;
  for (int i = 0; i < 10; ++i) {
    // The ten start in a row one metre apart, from 4.5 m left to 4.5 m right of the shrine and 6 m
    // in front of it.
    Character* c = walkers::place(run, 10 + i, at + eng::Vector3{-4.5f + static_cast<float>(i), 0, -6}, 0, i % 2);
    ASSERT_NE(c, nullptr);
    // Hunger with money in hand can send a character off to a shop or café, which would break the
    // visit.
    c->hungry = 0;
    c->money = 0;
    c->newGoal0(of(st::shrine), nullptr);
    visitors.push_back(c);
  }
  struct Prayer {
    eng::Vector3 position;
    eng::Quaternion rotation;
  };
  std::map<int, Prayer> prayed;
  ASSERT_TRUE(run.runUntil(
      [&] {
        // The pose is passing, so each visitor's place is noted the first time Pose7 is seen, and
        // prayed.count keeps later frames from overwriting it. The wait ends once no visitor is
        // left in the shrine state.
        bool done = true;
        for (Character* c : visitors) {
          eng::Animator* animator = game::animatorOf(*c);
          if (animator && animator->getCurrentState(0).isName("Pose7") && !prayed.count(c->no))
            prayed[c->no] = {c->transform().position(), c->transform().rotation()};
          if (c->state == of(st::shrine)) done = false;
        }
        return done;
      },
      60));
  for (Character* c : visitors) {
    SCOPED_TRACE(c->no);
    // Leaving the shrine state is not enough: a visitor who gave up without praying has no entry
    // and fails here.
    ASSERT_EQ(prayed.count(c->no), 1u);
    const eng::Vector3 offset = prayed[c->no].position - at;
    // The outermost visitors started 4.5 m to the side, so they must have moved inwards to pass.
    EXPECT_LE(std::abs(offset.x), 3.0f) << offset.x;
    EXPECT_GE(offset.z, -3.0f) << offset.z;
    EXPECT_LE(offset.z, 0.0f) << offset.z;
    EXPECT_EQ(prayed[c->no].rotation, eng::Quaternion::identity());
    // Free time itself may send a student on to the library in the same frame.
    EXPECT_TRUE(c->state == of(st::freetime) || c->state == of(st::library)) << c->state;
  }
}

TEST(Shrine, TheKeeperEndsFacingAsHerPostFacesAlsoAfterAFailedWalk) {
  GameRun run;
  walkers::startUp(run);
  eng::SceneObject* post = wayPoint(run, 8);
  ASSERT_NE(post, nullptr);
  const eng::Vector3 at = post->transform().position();
  for (const bool failOnce : {false, true}) {
    SCOPED_TRACE(failOnce);
    Character* keeper = walkers::place(run, 59, at + eng::Vector3{-6, 0, 3}, 49, 0);
    ASSERT_NE(keeper, nullptr);
    keeper->newGoal0(of(st::reimu), nullptr);
    if (failOnce) {
      // The first walk ends short of the post as soon as it has begun.
      ASSERT_TRUE(run.runUntil([&] { return !keeper->isGoal && !keeper->isGoal2; }, 4));
      // Ten frames cannot cover the nearly 7 m to the post, so raising isGoal2 here leaves her
      // well short of it.
      run.runFrames(10);
      keeper->isGoal2 = true;
    }
    ASSERT_TRUE(run.runUntil(
        [&] { return keeper->isGoal && keeper->transform().rotation() == post->transform().rotation(); }, 20));
    EXPECT_LT(eng::Vector3::distance(keeper->transform().position(), at), 1.5f);
    EXPECT_EQ(keeper->state, of(st::reimu));
    // Another second shows that nothing turns her away again once she has arrived.
    run.runSeconds(1);
    EXPECT_EQ(keeper->transform().rotation(), post->transform().rotation());
  }
}

}  // namespace
