// The tennis serve and the ball throws: when the ball leaves, how fast, for
// how long it flies without gravity, and where to.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/player_rows.h"
#include "game/talk_scene.h"
#include "game/walkers.h"
#include "game/world/ball2.h"

namespace {

using game::Character;
using game::RowOutcome;
using reaction_scene::Field;
using namespace player_rows;

// Puts a player with an item in hand on a field, sets off a serve or throw, and reads the released
// ball's rigid body and ball2 component. Each case builds its own Court, so no earlier ball or
// pause carries over. The field must be ready before setUp, which poses the player and the camera,
// and the aiming point is moved only afterwards. Expected directions are worked out from where the
// target and player are when the check runs.
struct Court {
  Field f{0};
  Character& player() { return *f.player; }

  // The player facing `yaw`, the aiming point 5 m ahead of the field's +z
  // and 2 m up, the camera behind the player looking along +z.
  eng::SceneObject* setUp(const char* item, float yaw = 0) {
    f.putPlayer({0, 0, 0});
    Character& p = player();
    talk_scene::freeToTalk(p);
    p.timer4 = 0;
    p.transform().setRotation(eng::Quaternion::euler(0, yaw, 0));
    eng::SceneObject* held = held_items::holdFrom(f.run, p, item);
    walkers::cameraNear(p);
    // Set to identity whatever the player's yaw, so yaw 0 faces the same way as the view and yaw
    // 180 faces against it.
    if (eng::SceneObject* camera = p.cameraTransform.get()) camera->transform().setRotation(eng::Quaternion::identity());
    f.settle();
    return held;
  }
  eng::Vector3 aim() {
    const eng::SceneObject* target = player().gunTarget.get();
    return target ? target->transform().position() : eng::Vector3{};
  }
  // The offset counts from the field's origin, not from the player, and replaces the position the
  // target had after setUp.
  void aimAt(const eng::Vector3& offset) {
    if (eng::SceneObject* target = player().gunTarget.get()) target->transform().setPosition(walkers::kField + offset);
  }
};

void expectAlong(const eng::Vector3& velocity, const eng::Vector3& direction, float speed) {
  EXPECT_NEAR(velocity.magnitude(), speed, 0.05f);
  EXPECT_GT(eng::Vector3::dot(velocity.normalized(), direction.normalized()), 0.999f)
      << velocity.x << " " << velocity.y << " " << velocity.z;
}

TEST(BallShots, AServeMakesABallAfterFiveAndAHalfSecondsTowardTheAimingPoint) {
  Court c;
  ASSERT_TRUE(c.f.ready());
  ASSERT_TRUE(c.setUp("Racket"));
  Character& p = c.player();
  ASSERT_TRUE(p.gunTarget);
  click(c.f, {kX});
  ASSERT_EQ(run(c.f, game::heldItemRow, -1, 0), RowOutcome::endFrame);
  // The pause is already set when the click's row returns, before another frame has run.
  EXPECT_FLOAT_EQ(p.timer4, 4);
  c.aimAt({0, 2, 5});
  // The two waits bracket the serve: no ball at 5.4 s, one at 5.55 s.
  c.f.run.runSeconds(5.4);
  EXPECT_EQ(c.f.run.scene().find("tball"), nullptr);
  c.f.run.runSeconds(0.15);
  eng::SceneObject* ball = c.f.run.scene().find("tball");
  ASSERT_TRUE(ball);
  auto* body = ball->getComponent<eng::Rigidbody>();
  auto* flight = ball->getComponent<game::ball2>();
  ASSERT_TRUE(body && flight);
  EXPECT_FALSE(body->useGravity());
  EXPECT_EQ(flight->owner, p.no);
  EXPECT_GT(flight->timer, 2.8f);
  // The flight line starts 1 m above the player's position. With the player at the field's origin
  // and the target at (0, 2, 5), the direction is (0, 1, 5), so a speed of 10 gives about (0,
  // 1.96, 9.81).
  expectAlong(body->velocity(), c.aim() - (p.transform().position() + eng::Vector3::up()), 10);
  EXPECT_TRUE(p.holdItem);  // the racket stays in hand
}

TEST(BallShots, NoBallIsServedOnceTheRacketHasLeftTheHand) {
  Court c;
  ASSERT_TRUE(c.f.ready());
  ASSERT_TRUE(c.setUp("Racket"));
  click(c.f, {kX});
  ASSERT_EQ(run(c.f, game::heldItemRow, -1, 0), RowOutcome::endFrame);
  c.f.run.runSeconds(2);
  c.player().itemDelete();
  // Together with the 2 s before the racket went, this makes 6 s, past the 5.5 s at which a serve
  // makes its ball, so a missing ball means it was dropped and not merely late.
  c.f.run.runSeconds(4);
  EXPECT_EQ(c.f.run.scene().find("tball"), nullptr);
}

TEST(BallShots, EachBallFliesAtItsOwnSpeedForItsOwnTime) {
  const struct {
    const char* ball;
    double release;
    float speed, flight, pause;
  } cases[] = {{"bball", 1, 5, 3, 4}, {"vball", 0.5, 10, 3, 1}, {"sball", 0.5, 10, 4, 1}};
  for (const auto& b : cases) {
    SCOPED_TRACE(b.ball);
    Court c;
    ASSERT_TRUE(c.f.ready());
    eng::SceneObject* ball = c.setUp(b.ball);
    ASSERT_TRUE(ball);
    Character& p = c.player();
    click(c.f, {kX});
    ASSERT_EQ(run(c.f, game::heldItemRow, -1, 0), RowOutcome::endFrame);
    EXPECT_FLOAT_EQ(p.timer4, b.pause);
    c.aimAt({0, 1, 6});
    // Stops just short of the release, at 0.95 s for the first ball, to show that it is still the
    // same object in the hand.
    c.f.run.runSeconds(b.release - 0.05);
    EXPECT_EQ(p.holdItem.get(), ball);
    // Read in the frame of the release: a kicked soccer ball may glance off
    // the kicker's own swinging leg a frame later.
    for (int frame = 0; frame < 6 && p.holdItem; ++frame) c.f.run.runFrames(1);
    EXPECT_FALSE(p.holdItem);
    EXPECT_EQ(p.isItemHave, -1);
    EXPECT_EQ(ball->transform().parent(), nullptr);
    auto* body = ball->getComponent<eng::Rigidbody>();
    auto* flight = ball->getComponent<game::ball2>();
    ASSERT_TRUE(body && flight);
    EXPECT_NEAR(flight->timer, b.flight, 0.1f);
    EXPECT_FALSE(body->useGravity());
    expectAlong(body->velocity(), c.aim() - (p.transform().position() + eng::Vector3::up()), b.speed);
    // Just past the flight time, for example 3.1 s for the first ball, gravity is back and the
    // ball no longer has an owner.
    c.f.run.runSeconds(b.flight + 0.1);
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(flight->owner, -1);
  }
}

TEST(BallShots, FacingTheCameraTheBallGoesStraightAhead) {
  Court c;
  ASSERT_TRUE(c.f.ready());
  eng::SceneObject* ball = c.setUp("vball", 180);
  ASSERT_TRUE(ball);
  // Placed well off the player's facing, so the two possible directions can't be confused: toward
  // the target is about (3, 0, 6), while forward is (0, 0, -1), a dot product near -0.89.
  c.aimAt({3, 1, 6});
  // Starts the throw routine directly, without the click and its row, so two frames are enough to
  // see the ball moving.
  c.player().startRoutine(c.player().shootBall(0));
  c.f.run.runFrames(2);
  auto* body = ball->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(body);
  expectAlong(body->velocity(), c.player().transform().forward(), 10);
}

}  // namespace
