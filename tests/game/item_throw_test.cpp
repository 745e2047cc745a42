// Throwing the held item: the swing and its 0.4 s with the item still in the
// hand, the flight it leaves with, and a firework lit as the throw starts.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/world/fire_works.h"

namespace {

using game::Character;
using game_test::GameRun;

TEST(ItemThrow, AnEmptyHandThrowsNothing) {
  GameRun run;
  combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(c);
  // The 7 is a marker. A throw sets the number to -1 at once, so finding 7 afterwards shows that
  // the routine stopped before touching it.
  c->isItemHave = 7;
  c->startRoutine(c->ItemDrop(true));
  EXPECT_FALSE(game::animatorOf(*c)->getBool("Swing3"));
  EXPECT_EQ(c->isItemHave, 7);
}

TEST(ItemThrow, TheItemStaysInTheHandForTheSwingThenFlies) {
  GameRun run;
  combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(c && c->playerRightHand);
  // A yaw of 90 degrees turns the forward axis to +x, so the 10 of forward push below shows up in
  // x and leaves z at 0.
  c->transform().setRotation(eng::Quaternion::euler(0, 90, 0));  // facing +x
  eng::SceneObject* knife = held_items::holdFrom(run, *c, "Knife");
  ASSERT_TRUE(knife);
  auto* body = knife->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(body);

  c->startRoutine(c->ItemDrop(true));
  EXPECT_TRUE(game::animatorOf(*c)->getBool("Swing3"));
  const double start = run.engine().time().time;
  // 0.3 s falls inside the 0.4 s swing: the number is already gone while the knife still hangs
  // from the hand, kinematic.
  run.runSeconds(0.3);
  EXPECT_EQ(c->isItemHave, -1) << "the item number goes at once";
  EXPECT_EQ(c->holdItem.get(), knife);
  EXPECT_EQ(knife->transform().parent(), &c->playerRightHand->transform());
  EXPECT_TRUE(body->isKinematic());

  ASSERT_TRUE(run.runUntil([&] { return !c->holdItem; }, 1));
  // The slack is one and a half frames at 60 per second, 0.025 s, because the release can only be
  // seen on a frame.
  EXPECT_NEAR(run.engine().time().time - start, 0.4, 1.5 / 60);
  EXPECT_EQ(knife->transform().parent(), nullptr);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->useGravity());
  // The throw is an impulse of 10 forward and 3 up, so the speed depends on the mass: a body of
  // mass 2 would leave at (5, 1.5, 0).
  const eng::Vector3 expected = (eng::Vector3(1, 0, 0) * 10 + eng::Vector3::up() * 3) / body->mass();
  EXPECT_NEAR(body->velocity().x, expected.x, 0.05f);
  EXPECT_NEAR(body->velocity().y, expected.y, 0.2f) << "at most one step of gravity";
  EXPECT_NEAR(body->velocity().z, 0, 0.05f);
  EXPECT_FALSE(knife->getComponent<eng::BoxCollider>()->isTrigger());
}

TEST(ItemThrow, AThrownFireworkIsLitAsTheThrowStarts) {
  GameRun run;
  combat_scene::start(run);
  Character* c = combat_scene::person(run, 10, 0);
  ASSERT_TRUE(c);
  eng::SceneObject* fireworks = held_items::holdFrom(run, *c, "FireWorks");
  ASSERT_TRUE(fireworks);
  auto* fuse = fireworks->getComponent<game::FireWorks>();
  ASSERT_TRUE(fuse);
  EXPECT_EQ(fuse->timer, 0);

  const double start = run.engine().time().time;
  c->startRoutine(c->ItemDrop(true));
  ASSERT_TRUE(run.runUntil([&] { return !c->holdItem; }, 1));
  // The fuse is set to 5 as the swing starts and burns through its 0.4 s in the hand, leaving 4.6.
  // Lit at the release instead, it would still read about 5 here.
  EXPECT_NEAR(fuse->timer, 4.6f, 0.05f) << "it leaves the hand with its fuse burning";
  EXPECT_EQ(combat_scene::fireworksShells(run), 0);
  ASSERT_TRUE(run.runUntil([&] { return combat_scene::fireworksShells(run) > 0; }, 6));
  // Counted from the start of the throw, not from the release, so the 0.4 s and the remaining 4.6
  // s add up to 5, give or take two frames.
  EXPECT_NEAR(run.engine().time().time - start, 5, 2.0 / 60);
  // One show of a type-1 firework: two shells; the item stays.
  run.runSeconds(6);
  EXPECT_EQ(combat_scene::fireworksShells(run), 2);
  EXPECT_TRUE(fireworks->activeInHierarchy());
}

}  // namespace
