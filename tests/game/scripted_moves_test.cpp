// The player's body moved by script: the vault over the gym's box and the
// rides of the mountain lift.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/fixture_rows.h"

namespace {

using fixture_rows::Stand;

// Follows the height on each frame of the routine, since the end position alone would not show a
// dip through the box on the way.
TEST(ScriptedMoves, TheVaultStaysAboveTheBoxFloorAndEndsOnTheGymFloor) {
  Stand s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* horse = s.find("/SCHOOL_ALL/Gym/vaulting horse");
  ASSERT_TRUE(horse);
  const eng::Vector3 box = horse->transform().position();
  // Starts 0.4 m off the box's middle line, so the check on x below shows that the routine lines
  // the player up itself.
  s.at(box + eng::Vector3(0.4f, 0, -0.6f));
  s.p.pickupItemObj = horse;
  // Both inputs are non-zero beforehand, so the zeros below prove that the routine clears them.
  s.p.ax = s.p.ay = 0.7f;
  s.p.startRoutine(s.p.tobibako());
  // The first frame puts the player 1 m before the box, facing along it, and
  // already lifts it to 0.9.
  EXPECT_TRUE(s.p.freeze);
  EXPECT_EQ(s.p.ax, 0);
  EXPECT_EQ(s.p.ay, 0);
  EXPECT_NEAR(s.p.transform().position().x, box.x, 1e-3f);
  EXPECT_NEAR(s.p.transform().position().y, 0.9f, 1e-4f);
  int frames = 1;
  float lowest = s.p.transform().position().y;
  float highest = lowest;
  // The cap of 70 ends the loop if the routine never lets go; the test then fails on freeze
  // instead of hanging.
  while (s.p.freeze && frames < 70) {
    s.f.run.runFrames(1);
    // The frame that releases the player is neither counted nor measured, as the ordinary fall may
    // already act in it and pull lowest under 0.9.
    if (!s.p.freeze) break;
    ++frames;
    lowest = std::min(lowest, s.p.transform().position().y);
    highest = std::max(highest, s.p.transform().position().y);
  }
  EXPECT_FALSE(s.p.freeze);
  EXPECT_LE(frames, 55);
  EXPECT_GE(lowest, 0.9f - 1e-4f);
  EXPECT_GT(highest, 1.1f) << "the arc clears the 1.1 m box";
  const float passed = s.p.transform().position().z - box.z;
  EXPECT_GT(passed, 0.3f) << "the player went over, past the box's middle";
  // The ordinary fall takes the player down once the routine lets go.
  s.f.run.runSeconds(2);
  EXPECT_LT(s.p.transform().position().y, 0.2f);
}

// The ride up is started through the A key and its row, the ride down by calling its routine
// directly.
TEST(ScriptedMoves, TheLiftRidesFromItsStartToExactlyItsGoal) {
  Stand s;
  ASSERT_TRUE(s.ready() && s.m.liftStart && s.m.liftGoal);
  const eng::Vector3 start = s.m.liftStart->transform().position();
  const eng::Vector3 goal = s.m.liftGoal->transform().position();
  enum Way { up, down };
  for (Way way : {up, down}) {
    SCOPED_TRACE(way == up ? "moveLift" : "moveLift2");
    const eng::Vector3 from = way == up ? start : goal;
    const eng::Vector3 to = way == up ? goal : start;
    // Starts 1.9 m to the side, so being within 0.5 m just after the start shows that the player
    // was moved to the lift's end.
    s.at(from + eng::Vector3(1.9f, 0, 0));
    if (way == up) {
      s.press('A');
      EXPECT_EQ(s.row(21), fixture_rows::RowOutcome::endFrame);
    } else {
      s.p.startRoutine(s.p.moveLift2());
    }
    EXPECT_TRUE(s.p.freeze);
    EXPECT_LT(eng::Vector3::distance(s.p.transform().position(), from), 0.5f);
    eng::Animator* animator = s.p.anim->getComponent<eng::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->getBool("SitDown"));
    ASSERT_TRUE(s.f.run.runUntil([&] { return !s.p.freeze; }, 15));
    // Compared without a tolerance: the ride must finish on the target itself, not a step short of
    // it.
    EXPECT_EQ(s.p.transform().position(), to);
    EXPECT_FALSE(animator->getBool("SitDown"));
  }
}

TEST(ScriptedMoves, OnSkisTheBoardRidesTheLiftKinematic) {
  Stand s;
  ASSERT_TRUE(s.ready() && s.m.liftStart && s.m.liftGoal);
  eng::SceneObject* board = s.f.run.scene().createObject("skiBoard");
  auto* body = board->addComponent<eng::Rigidbody>();
  board->transform().setPosition(s.m.liftStart->transform().position() + eng::Vector3(0, 0, 1));
  // The player hangs on the board as its child, so the ride has to move the board, and the
  // positions are read from it.
  s.p.transform().setParent(&board->transform());
  s.p.transform().setLocalPosition({});
  s.p.isSki = true;
  s.p.startRoutine(s.p.moveLift());
  EXPECT_LT(eng::Vector3::distance(board->transform().position(), s.m.liftStart->transform().position()), 0.5f);
  EXPECT_TRUE(body->isKinematic());
  // Looks again in the middle of the ride: a body that turned dynamic before the end would be
  // pulled by physics against the script.
  s.f.run.runSeconds(3);
  EXPECT_TRUE(s.p.freeze);
  EXPECT_TRUE(body->isKinematic());
  ASSERT_TRUE(s.f.run.runUntil([&] { return !s.p.freeze; }, 15));
  EXPECT_EQ(board->transform().position(), s.m.liftGoal->transform().position());
  // The body goes back to physics once the ride is over, or the board could not slide on under
  // forces.
  EXPECT_FALSE(body->isKinematic());
}

}  // namespace
