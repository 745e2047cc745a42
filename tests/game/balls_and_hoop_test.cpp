// Thrown things (balls, arrows) in flight and the basketball hoop, on the
// real school: a thrower, the characters in the way and the one who catches.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/world/ball2.h"

namespace {

using game::ball2;
using game::Character;
using game::Main;
using st = Character::st;

// Sends `thing` flying from `from` along `velocity` for `thrower`, the way
// the throwing routines launch it: solid, no gravity, timed.
void launch(eng::SceneObject& thing, const Character& thrower, const eng::Vector3& from, const eng::Vector3& velocity) {
  thing.transform().setParent(nullptr);
  // The nose is turned along the flight, which matters for the arrow, whose tip has to meet the
  // target first. The velocity must not be zero, since a zero vector gives no direction to look
  // along.
  thing.transform().setPositionAndRotation(from, eng::Quaternion::lookRotation(velocity));
  auto* flight = thing.getComponent<ball2>();
  // ASSERT in a helper returns from the helper alone: after a failure here the calling test still
  // goes on and fails at its own wait.
  ASSERT_TRUE(flight);
  // The tests read the end of a flight from this field: it holds the thrower's number in the air
  // and is expected back at -1 after a catch, a hit or a wall.
  flight->owner = thrower.no;
  flight->timer = 3;
  auto* body = thing.getComponent<eng::Rigidbody>();
  ASSERT_TRUE(body);
  // Kinematic goes off before the velocity is set, because a kinematic body is not moved by its
  // velocity.
  body->setKinematic(false);
  // Without gravity the height of the launch is kept all the way, so a ball started at 1.1 m
  // arrives at 1.1 m. The zombie test also relies on this starting value when it expects gravity
  // to be back on.
  body->setUseGravity(false);
  body->setVelocity(velocity);
}

// Ready to take a hit: a placed body has no health yet and its hit guard runs.
void hurtable(Character& c) {
  // Both values are set, so the body starts at full health and the damage can be read as a plain
  // difference from 100.
  c.hp = c.hpMax = 100;
  c.timer3 = 0;
}

constexpr eng::Vector3 kChest{0, 1.1f, 0};
// Every hit of getDamage2 weighs this much more (the combat code's rule).
constexpr float kHitFactor = 1.3f;

// A scene with three places, enough for the indices 0 to 2 that the tests fill, and the school's
// own ball. The ball pointer may be null, so each test asserts it along with ready().
struct Throw {
  reaction_scene::Field f{3};
  eng::SceneObject* bball = nullptr;
  Throw() {
    bball = f.run.find("/bball");
    f.run.runFrames(1);
  }
  // Runs the scene until this very ball is in the character's hand; some other held item does not
  // count. False means that the limit in seconds ran out first.
  bool caughtBy(const Character& c, double limit = 3) {
    return f.run.runUntil([&] { return c.holdItem.get() == bball; }, limit);
  }
};

TEST(BallsAndHoop, AThrownBallPassesItsThrowerAndATalkerAndIsCaughtBehind) {
  for (int passing : {static_cast<int>(st::talking), static_cast<int>(st::escape)}) {
    SCOPED_TRACE(passing);
    Throw t;
    ASSERT_TRUE(t.f.ready() && t.bball);
    Character& thrower = t.f.put(0, {0, 0, 0});
    Character& inTheWay = t.f.put(1, {0, 0, 3});
    Character& catcher = t.f.put(2, {0, 0, 6});
    inTheWay.state = passing;
    t.f.settle();
    launch(*t.bball, thrower, thrower.transform().position() + kChest, {0, 0, 6});
    ASSERT_TRUE(t.caughtBy(catcher));
    EXPECT_EQ(inTheWay.holdItem.get(), nullptr);
    EXPECT_EQ(thrower.holdItem.get(), nullptr);
    // The catcher's target becomes the thrower, which can be known from the ball's owner alone, so
    // it has to be taken over before the owner is reset to -1.
    EXPECT_EQ(catcher.targetNo, thrower.no);
    EXPECT_EQ(t.bball->getComponent<ball2>()->owner, -1);
    EXPECT_TRUE(t.bball->getComponent<eng::Rigidbody>()->isKinematic());
    EXPECT_EQ(catcher.state, static_cast<int>(st::catchball));
  }
}

TEST(BallsAndHoop, ThePlayerCatchesIntoTheHandAndKeepsControlUnlessOnAutopilot) {
  for (bool autopilot : {false, true}) {
    SCOPED_TRACE(autopilot);
    Throw t;
    ASSERT_TRUE(t.f.ready() && t.bball);
    Character& thrower = t.f.put(0, {0, 0, 0});
    t.f.putPlayer({0, 0, 4});
    // Turned by 180 degrees the player looks down -z, towards the thrower and the coming ball.
    t.f.player->transform().setRotation(eng::Quaternion::euler(0, 180, 0));
    t.f.player->state = 0;
    Main::Auto = autopilot;
    t.f.settle();
    launch(*t.bball, thrower, thrower.transform().position() + kChest, {0, 0, 6});
    ASSERT_TRUE(t.caughtBy(*t.f.player));
    // The launch detached the ball, so a parent found here can come from nothing but the catch.
    EXPECT_NE(t.bball->transform().parent(), nullptr);
    // Compares two booleans, so one line covers both passes: on autopilot the state must be
    // catchball, otherwise it must be anything else.
    EXPECT_EQ(t.f.player->state == static_cast<int>(st::catchball), autopilot);
  }
}

TEST(BallsAndHoop, AThrownBallHurtsAZombieForThirty) {
  Throw t;
  ASSERT_TRUE(t.f.ready() && t.bball);
  Character& thrower = t.f.put(0, {0, 0, 0});
  Character& zombie = t.f.put(1, {0, 0, 4}, static_cast<int>(game::CharacterType::zombie));
  hurtable(zombie);
  t.f.settle();
  launch(*t.bball, thrower, thrower.transform().position() + kChest, {0, 0, 6});
  // The wait ends when the flight is over, whatever ended it. The checks below then tell a hit
  // from a catch: health lost, an empty hand and gravity on again.
  ASSERT_TRUE(t.f.run.runUntil([&] { return t.bball->getComponent<ball2>()->owner == -1; }, 3));
  // If the ball's damage is the thirty of the test's name, the zombie loses 30 * 1.3 = 39 and is
  // left with 61.
  EXPECT_FLOAT_EQ(zombie.hp, 100 - ball2::kBallDamage * kHitFactor);
  EXPECT_EQ(zombie.holdItem.get(), nullptr);
  EXPECT_TRUE(t.bball->getComponent<eng::Rigidbody>()->useGravity());
}

// Makes an arrow at the origin and lets one frame pass before it is launched. The result may be
// null, so callers assert it.
eng::SceneObject* arrowAt(reaction_scene::Field& f) {
  eng::SceneObject* arrow = game::instantiateNamed("arrow", {}, eng::Quaternion::identity());
  f.run.runFrames(1);
  return arrow;
}

// Each half has its own scope, so the first scene is gone before the second is built.
TEST(BallsAndHoop, AnArrowSticksInAWallAndInABodyDealsSixty) {
  {
    reaction_scene::Field f{1};
    ASSERT_TRUE(f.ready());
    eng::SceneObject* arrow = arrowAt(f);
    ASSERT_TRUE(arrow);
    // The incinerator's back wall stands across x -30 at z -70.9..-71.
    launch(*arrow, f.at(0), {-30, 1.2f, -74}, {0, 0, 10});
    ASSERT_TRUE(f.run.runUntil([&] { return arrow->getComponent<ball2>()->owner == -1; }, 2));
    // The extra second shows that the arrow stays put: one that merely lost its owner would have
    // flown on or dropped by now.
    f.run.runSeconds(1);
    EXPECT_TRUE(arrow->getComponent<eng::Rigidbody>()->isKinematic());
    EXPECT_FALSE(arrow->getComponent<eng::Rigidbody>()->useGravity());
    EXPECT_NEAR(arrow->transform().position().z, -71.4f, 0.5f);  // the shaft's middle, its tip in the wall
  }
  {
    reaction_scene::Field f{2};
    ASSERT_TRUE(f.ready());
    eng::SceneObject* arrow = arrowAt(f);
    ASSERT_TRUE(arrow);
    Character& archer = f.put(0, {0, 0, 0});
    Character& target = f.put(1, {0, 0, 4});
    hurtable(target);
    // Replaces the 100 that hurtable gave, so the hit, 60 * 1.3 = 78 if the blade does sixty,
    // leaves the target far from zero.
    target.hp = target.hpMax = 1000;
    f.settle();
    // At thigh height: a limb takes the hit as it is.
    launch(*arrow, archer, archer.transform().position() + eng::Vector3{0, 0.45f, 0.6f}, {0, 0, 10});
    ASSERT_TRUE(f.run.runUntil([&] { return arrow->getComponent<ball2>()->owner == -1; }, 2));
    EXPECT_FLOAT_EQ(target.hp, 1000 - ball2::kBladeDamage * kHitFactor);
    // The arrow may hang on any bone; climbing to the root shows whose body it is stuck in.
    EXPECT_EQ(&arrow->transform().root(), &target.transform());
  }
}

// A scene with nobody but the player, whose emotion starts at 0 so that the cheer's gain can be
// read directly. English is switched on because the balloon's text is compared.
struct Hoop {
  reaction_scene::Field f{0};
  eng::SceneObject* bball = nullptr;
  eng::Vector3 ring;
  Hoop() {
    bball = f.run.find("/bball");
    if (eng::SceneObject* hoop = f.run.find("/SCHOOL_ALL/hoop")) ring = hoop->transform().position();
    if (f.player) {
      f.putPlayer({0, 0, 0});
      f.player->emotion = 0;
    }
    Main::English = true;
  }
  // Lets the ball fall from rest 0.6 m above the ring. The old velocity is cleared so that it
  // drops straight down, and one second is ample for the 0.9 m to the height checked afterwards.
  void dropThrough() {
    bball->transform().setPosition(ring + eng::Vector3{0, 0.6f, 0});
    if (auto* body = bball->getComponent<eng::Rigidbody>()) {
      body->setKinematic(false);
      body->setUseGravity(true);
      body->setVelocity({});
    }
    f.run.runSeconds(1);
  }
};

TEST(BallsAndHoop, ABasketCheersThePlayerAndAHeldBallDoesNot) {
  Hoop h;
  ASSERT_TRUE(h.f.ready() && h.bball);
  h.dropThrough();
  EXPECT_FLOAT_EQ(h.f.player->emotion, 10);
  EXPECT_EQ(reaction_scene::Field::balloon(*h.f.player), "Yeah!");
  // Proves that the ball went through and did not come to rest on the rim.
  EXPECT_LT(h.bball->transform().position().y, h.ring.y - 0.3f);

  // Held by someone (it has a parent): no basket.
  Hoop held;
  ASSERT_TRUE(held.f.ready() && held.bball);
  // A bare object stands in for the hand, since a parent on the ball is all that marks it as held
  // here.
  eng::SceneObject* hand = held.f.run.scene().createObject("hand");
  held.bball->transform().setParent(&hand->transform());
  hand->transform().setPosition(held.ring + eng::Vector3{0, 0.6f, 0});
  held.bball->transform().setLocalPosition({});
  // Kinematic, so that physics does not pull the ball away from the hand that carries it.
  if (auto* body = held.bball->getComponent<eng::Rigidbody>()) body->setKinematic(true);
  // Two frames with the ball above the ring come first; the hand then takes it to 0.3 m below, the
  // same way down that scored for the free ball.
  held.f.run.runFrames(2);
  hand->transform().setPosition(held.ring - eng::Vector3{0, 0.3f, 0});
  held.f.run.runSeconds(0.5);
  EXPECT_FLOAT_EQ(held.f.player->emotion, 0);
}

}  // namespace
