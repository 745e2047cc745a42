// Straight-line wandering: a character walks straight at random nearby
// points, without the navigation mesh, pausing now and then; a target behind
// something is drawn again, up to a hundred times.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/straight_wander.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/game_fixture.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game_test::GameRun;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

float walkAnimation(const Character& c) {
  auto* animator = c.anim ? c.anim->getComponent<eng::Animator>() : nullptr;
  return animator ? animator->getFloat("speed") : -1;
}

bool wholeMetres(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// Draws handed out from a list, each call's range checked.
struct ScriptedDraws {
  std::vector<int> values;
  std::size_t next = 0;
  int operator()(int lo, int hi) {
    EXPECT_EQ(lo, -10);
    EXPECT_EQ(hi, 9);
    return values.at(next++);
  }
};

TEST(StraightWander, TheFirstClearLineWinsAndAfterAHundredBlockedTestsTheNextDrawIsTaken) {
  const eng::Vector3 from{5, 1.5f, -3};
  struct Case {
    const char* what;
    int blockedTests;  // the line test fails this many times, then passes
    int expectedTests;
  };
  const Case cases[] = {
      {"a clear first line", 0, 1},
      {"two blocked lines first", 2, 3},
      {"the hundredth line clear", 99, 100},
      {"every line blocked", 1000, 100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Draw n (from 0) gives x = n % 20 - 10 and z = 9 - n % 20.
    std::vector<int> values;
    for (int n = 0; n < 2 * 101; n += 2) {
      values.push_back(n / 2 % 20 - 10);
      values.push_back(9 - n / 2 % 20);
    }
    ScriptedDraws draws{values};
    int tests = 0;
    std::vector<eng::Vector3> tested;
    const eng::Vector3 target = game::chooseWanderTarget(
        from, std::ref(draws), [&](const eng::Vector3& t) {
          tested.push_back(t);
          return tests++ < k.blockedTests;
        });
    EXPECT_EQ(tests, k.expectedTests);
    const int taken = k.blockedTests >= 100 ? 100 : k.blockedTests;  // index of the draw used
    EXPECT_EQ(target, from + eng::Vector3(static_cast<float>(taken % 20 - 10), 0, static_cast<float>(9 - taken % 20)));
    EXPECT_EQ(draws.next, 2 * static_cast<std::size_t>(taken + 1));
    for (std::size_t i = 0; i < tested.size(); ++i) EXPECT_EQ(tested[i].y, from.y);
  }
}

TEST(StraightWander, TheLineTestSeesPastTheWalkersOwnBodyButNotPastAWall) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->playerHipmaster);
  run.runFrames(2);
  const eng::Vector3 from = c->transform().position();
  const eng::Vector3 ahead = from + eng::Vector3(0, 0, 6);
  const eng::Vector3 aside = from + eng::Vector3(-7, 0, 3);

  // A bare line from the walker's feet meets its own bones first: what the
  // test must look past.
  eng::PhysicsWorld* physics = game::physicsWorld();
  ASSERT_NE(physics, nullptr);
  bool ownBodyMet = false;
  for (const eng::Vector3& to : {ahead, aside})
    if (auto hit = physics->linecast(from, to, 1); hit && game::isWithin(hit->object.get(), &c->gameObject()))
      ownBodyMet = true;
  EXPECT_TRUE(ownBodyMet);

  EXPECT_FALSE(game::wanderLineBlocked(*c, ahead));
  EXPECT_FALSE(game::wanderLineBlocked(*c, aside));

  eng::SceneObject* wall = run.scene().createObject("wall");
  wall->addComponent<eng::BoxCollider>()->setSize({4, 3, 0.2f});
  wall->transform().setPosition(from + eng::Vector3(0, 0.5f, 3));
  run.runFrames(1);
  EXPECT_TRUE(game::wanderLineBlocked(*c, ahead));
  EXPECT_FALSE(game::wanderLineBlocked(*c, aside));
}

TEST(StraightWander, WalksStraightAtWholeMetreTargetsAndHoldsStillWhileWaiting) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  walkers::cameraNear(*c);
  eng::Vector3 before = c->transform().position();
  c->newGoal0(of(st::inBox), nullptr);
  EXPECT_FLOAT_EQ(c->speed, 1);

  // Every target is drawn as a whole-metre offset from where the walker stands.
  std::vector<eng::Vector3> offsets{c->goalPos - before};
  eng::Vector3 target = c->goalPos;
  const bool enough = run.runUntil(
      [&] {
        if (!(c->goalPos == target)) {
          offsets.push_back(c->goalPos - before);
          target = c->goalPos;
        }
        before = c->transform().position();
        return offsets.size() >= 4;
      },
      90);
  ASSERT_TRUE(enough);
  for (const eng::Vector3& o : offsets) {
    SCOPED_TRACE(::testing::Message() << o.x << " " << o.y << " " << o.z);
    EXPECT_TRUE(wholeMetres(o.x) && wholeMetres(o.z));
    EXPECT_GE(o.x, -10.001f);
    EXPECT_LE(o.x, 9.001f);
    EXPECT_GE(o.z, -10.001f);
    EXPECT_LE(o.z, 9.001f);
    EXPECT_EQ(o.y, 0);
  }
  EXPECT_EQ(c->state, of(st::inBox));

  // Waiting: it stands, the walking animation at rest, the target kept.
  ASSERT_TRUE(run.runUntil([&] { return walkAnimation(*c) > 0; }, 10));  // not pausing
  c->goalPos = c->transform().position() + c->transform().forward() * 8;
  const eng::Vector3 kept = c->goalPos;
  run.runFrames(1);
  c->wait = true;
  run.runFrames(1);
  const eng::Vector3 stood = c->transform().position();
  run.runSeconds(1);
  EXPECT_EQ(c->transform().position(), stood);
  EXPECT_EQ(walkAnimation(*c), 0);
  EXPECT_EQ(c->goalPos, kept);

  c->wait = false;
  run.runSeconds(0.5);
  EXPECT_EQ(c->goalPos, kept);
  EXPECT_LT(eng::Vector3::distance(c->transform().position(), kept), eng::Vector3::distance(stood, kept) - 0.3f);
  EXPECT_GT(walkAnimation(*c), 0);
}

}  // namespace
