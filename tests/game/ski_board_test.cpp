// The ski board's push in each physics step, on the real school's board.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/engine.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game_fixture.h"

namespace {

using game_test::GameRun;

TEST(SkiBoard, ThePushFollowsTheStickAndDropsAboveFiveMetresPerSecond) {
  GameRun run{7};
  ASSERT_TRUE(run.startNewGame(1.5));
  game::Character* player = run.character(2);
  eng::SceneObject* ski = run.find("/Mountain/Ski");
  ASSERT_TRUE(player && ski);
  auto* board = ski->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(board);
  player->transform().setParent(&ski->transform(), false);
  player->isSki = true;
  player->skiRb = ski;
  const float dt = run.engine().time().fixedDeltaTime;

  struct Case {
    float stick, startSpeed, push, gain;
  } cases[] = {
      {0.95f, 0, 3.5f, 16},    // from about 0.93 the push is full
      {0.5f, 0, 0.875f, 16},   // below, it grows with the square
      {0.95f, 6, 3.5f, 3.5f},  // from 5 m/s on the gain drops
      {0.0f, 2, 0, 0},         // stick idle: the board coasts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stick " + std::to_string(c.stick) + " at " + std::to_string(c.startSpeed));
    eng::input().setAxis("Vertical", c.stick);
    run.runFrames(1);  // the locomotion step reads the stick
    player->transform().setLocalPosition({0.3f, 0.2f, 0});
    const eng::Vector3 before = ski->transform().forward() * c.startSpeed;
    board->setVelocity(before);
    player->onPhysicsStep();
    EXPECT_NEAR((board->velocity() - before).magnitude(), c.push * c.gain * dt, 1e-3f);
    if (c.stick != 0) {
      EXPECT_FLOAT_EQ(player->speed, c.push);
    }
    EXPECT_EQ(player->transform().localPosition(), eng::Vector3::zero());
    EXPECT_FALSE(player->isJump);
  }

  eng::input().setAxis("Vertical", 1);
  run.runFrames(1);
  player->freeze = true;
  board->setVelocity({0, 0, 0});
  player->onPhysicsStep();
  EXPECT_EQ(board->velocity(), eng::Vector3::zero());
  eng::input().setAxis("Vertical", 0);
}

}  // namespace
