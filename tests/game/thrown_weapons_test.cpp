// The player's thrown knives, arrows and spells: the wind-up, the count taken
// from the stack, and the piece that leaves for the aim point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/magic.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/world/ball2.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game_test::GameRun;

// Pieces in flight: copies of `name` that are not held and carry a thrower.
std::vector<SceneObject*> flying(GameRun& run, const std::string& name, const Character& thrower) {
  std::vector<SceneObject*> out;
  for (SceneObject* o : combat_scene::named(run, name)) {
    const auto* b = o->getComponent<game::ball2>();
    // The held stack can share the name and also carries a ball2, so it is ruled out by pointer.
    // The owner check then leaves out pieces that belong to anyone but this thrower.
    if (o != thrower.holdItem.get() && b && b->owner == thrower.no) out.push_back(o);
  }
  return out;
}

// The pointers stay null when the setup fails. `held` is the last one set, so a test that asserts
// `held` has also covered `player` and `gunTarget`. They are plain pointers and do not notice when
// the object is destroyed.
struct Thrower {
  game::Main* main = nullptr;
  Character* player = nullptr;
  SceneObject* held = nullptr;
  Vector3 target;
};

// Starts the combat scene, puts `item` in the player's hand and overwrites its ball2 count with
// `pieces`, so a test knows the exact number before the throw. An early return leaves `held` null
// for the caller's assert.
Thrower armed(GameRun& run, const std::string& item, int pieces) {
  Thrower t;
  combat_scene::Scene s = combat_scene::start(run);
  t.main = s.main;
  t.player = s.player;
  if (!t.player || !t.player->gunTarget) return t;
  t.held = held_items::holdFrom(run, *t.player, item);
  if (auto* stack = t.held ? t.held->getComponent<game::ball2>() : nullptr) stack->zansu = pieces;
  // The offset is along the world axes, not the player's facing. The point lies about 10.5 m away
  // (the root of 9 + 1 + 100), off to one side and higher than the player's origin, so a shot sent
  // straight ahead would miss the direction check.
  t.target = t.player->transform().position() + Vector3(3, 1, 10);
  t.player->gunTarget->transform().setPosition(t.target);
  return t;
}

// Gives -1 for an empty hand or an item without a ball2, which keeps "nothing to count" apart from
// 0, the count of a bow that has shot its last arrow.
int heldCount(const Thrower& t) {
  const auto* b = t.player->holdItem ? t.player->holdItem->getComponent<game::ball2>() : nullptr;
  return b ? b->zansu : -1;
}

TEST(ThrownWeapons, TheKnifeLeavesAfterTheWindUpTowardTheAimPoint) {
  GameRun run;
  Thrower t = armed(run, "ThrowingKnife", 5);
  ASSERT_TRUE(t.held);
  t.player->startRoutine(t.main->setThrowingKnife(2, 0.3f, 30));
  // No frame has run yet, so the count must already drop inside startRoutine, before the routine's
  // first wait.
  EXPECT_EQ(heldCount(t), 4) << "taken at the wind-up";
  EXPECT_EQ(t.main->zanKnife, 4);
  // The release is set to 0.3 s. The checks at 0.25 s and 0.35 s bracket it, and the knife has
  // flown for only about 0.05 s when it is examined.
  run.runSeconds(0.25);
  EXPECT_TRUE(flying(run, "ThrowingKnife", *t.player).empty());
  run.runSeconds(0.1);
  const auto knives = flying(run, "ThrowingKnife", *t.player);
  ASSERT_EQ(knives.size(), 1u);
  SceneObject* knife = knives[0];
  const auto* flight = knife->getComponent<game::ball2>();
  EXPECT_EQ(flight->zansu, 1);
  EXPECT_NEAR(flight->timer, 30, 0.1f);
  auto* body = knife->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(body);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(body->useGravity());
  EXPECT_NEAR(body->velocity().magnitude(), 10, 0.5f);
  // Measured from where the knife is now, not from the hand. With no gravity it flies straight, so
  // the direction still holds after a few frames; 0.99 allows about 8 degrees.
  const Vector3 toTarget = (t.target - knife->transform().position()).normalized();
  EXPECT_GT(Vector3::dot(body->velocity().normalized(), toTarget), 0.99f);
  EXPECT_FALSE(knife->getComponent<eng::BoxCollider>()->isTrigger());
  EXPECT_TRUE(t.player->isInvoking("resetMurderSwingFlag")) << "seen swinging for a second";
  EXPECT_EQ(t.player->holdItem.get(), t.held) << "four knives are left in the hand";
}

TEST(ThrownWeapons, TheLastKnifeEmptiesTheHandTheLastArrowLeavesTheBow) {
  {
    GameRun run;
    Thrower t = armed(run, "ThrowingKnife", 1);
    ASSERT_TRUE(t.held);
    // The reference turns false once the object is destroyed. `t.held` is a plain pointer and
    // could not be used for that check.
    const eng::ObjectRef stack = t.held;
    t.player->startRoutine(t.main->setThrowingKnife(2, 0.3f, 30));
    run.runSeconds(0.4);
    EXPECT_FALSE(t.player->holdItem);
    EXPECT_EQ(t.player->isItemHave, -1);
    // The hand is empty at once, but the stack object gets one more frame to be destroyed before
    // its reference is tested.
    run.runFrames(1);
    EXPECT_FALSE(stack) << "the empty stack is gone";
    EXPECT_EQ(t.main->zanKnife, 0);
  }
  {
    GameRun run;
    Thrower t = armed(run, "bow", 1);
    ASSERT_TRUE(t.held);
    t.player->startRoutine(t.main->setArrow(2, 0.3f, 30));
    run.runSeconds(0.4);
    EXPECT_EQ(flying(run, "arrow", *t.player).size(), 1u);
    EXPECT_EQ(t.player->holdItem.get(), t.held) << "the bow stays in the hand";
    // Unlike the knives, the arrows are counted on the bow itself, so the count reaches 0 while
    // the item stays held.
    EXPECT_EQ(heldCount(t), 0);
    EXPECT_EQ(t.main->zanKnife, 0);
  }
}

TEST(ThrownWeapons, TheArcherTurnsForTheShotAndBack) {
  GameRun run;
  Thrower t = armed(run, "bow", 10);
  ASSERT_TRUE(t.held);
  const float facing = t.player->transform().eulerAngles().y;
  t.player->startRoutine(t.main->setArrow(2, 0.3f, 30));
  // The turn happens inside startRoutine, before any frame. The sum is not wrapped at 360, so this
  // comparison needs a starting angle below 270.
  EXPECT_NEAR(t.player->transform().eulerAngles().y, facing + 90, 0.5f);
  EXPECT_EQ(heldCount(t), 9);
  run.runSeconds(0.35);
  const auto arrows = flying(run, "arrow", *t.player);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0]->getComponent<game::ball2>()->zansu, 1);
  // The clock reads 1.35 s after this run and 1.65 s after the next, which brackets the turn back
  // at about 1.5 s.
  run.runSeconds(1.0);
  EXPECT_NEAR(t.player->transform().eulerAngles().y, facing + 90, 0.5f) << "still sideways";
  run.runSeconds(0.3);
  EXPECT_NEAR(t.player->transform().eulerAngles().y, facing, 0.5f) << "back about 1.5 s after the start";
}

TEST(ThrownWeapons, AThrowStoppedAfterTheWindUpHasCountedItsPiece) {
  GameRun run;
  Thrower t = armed(run, "ThrowingKnife", 5);
  ASSERT_TRUE(t.held);
  t.player->startRoutine(t.main->setThrowingKnife(2, 0.3f, 30));
  run.runSeconds(0.1);
  t.player->stopAllRoutines();
  // This brings the total to 0.6 s, twice the wind-up, so a release that survived the stop would
  // have shown by now. The piece counted at the start is not given back.
  run.runSeconds(0.5);
  EXPECT_TRUE(flying(run, "ThrowingKnife", *t.player).empty());
  EXPECT_EQ(heldCount(t), 4);
  EXPECT_EQ(t.main->zanKnife, 4);
}

TEST(ThrownWeapons, TheSpellLeavesWithItsKindAndCaster) {
  GameRun run;
  Thrower t = armed(run, "Wand", 0);
  ASSERT_TRUE(t.held);
  t.player->startRoutine(t.main->setMagic(2, 2, 0.3f, 30));
  run.runSeconds(0.35);
  game::magic* spell = nullptr;
  for (SceneObject* o : combat_scene::named(run, "Effect23")) spell = o->getComponent<game::magic>();
  ASSERT_TRUE(spell);
  EXPECT_EQ(spell->owner, 2);
  EXPECT_EQ(spell->type, 2);
  EXPECT_NEAR(spell->timer, 30, 0.1f);
  // The expected starting point is 1 m above the caster's origin and 0.3 m ahead. The 0.2 m
  // tolerance leaves room for what the spell has moved since its release at 0.3 s.
  const Vector3 ahead = t.player->transform().position() + Vector3(0, 1, 0) + t.player->transform().forward() * 0.3f;
  EXPECT_LT((spell->transform().position() - ahead).magnitude(), 0.2f) << "in front of the caster";
  const Vector3 aim = (t.target - spell->transform().position()).normalized();
  EXPECT_GT(Vector3::dot(spell->transform().forward(), aim), 0.99f) << "turned to the aim point";
  // The wand's own record never acts.
  const auto* own = t.held->getComponent<game::magic>();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->owner, -1);
}

}  // namespace
