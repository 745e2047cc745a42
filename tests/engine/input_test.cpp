/*
 * Drives the input service by injected keys, buttons, axes, touches, mouse and gyro readings, and
 * checks what a game reads in each frame. Injection calls queue their events and pollInput() turns
 * them into one frame's state, so the tests inject, poll and then read. A change that would hide
 * an earlier one of the same control waits for a later poll, together with what was queued behind
 * it. Screen size and the gyro switch take effect at once, without a poll. Near the end an Engine
 * does the polling through its frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace {

using eng::Input;
using eng::Quaternion;
using eng::TouchPhase;
using eng::Vector2;

// One digital control of each family, driven through the injection calls.
struct DigitalControl {
  const char* name;
  std::function<void(Input&)> press, release;
  // held stays true as long as the control is down; down and up are the edges, true for one frame
  // each.
  std::function<bool(const Input&)> held, down, up;
};

// setMouse takes the complete button state, so the mouse is released by sending the same position
// with no bits set. Injection uses the bit constants, and reading uses the button numbers.
std::vector<DigitalControl> digitalControls() {
  return {
      {"key space", [](Input& i) { i.pressKey("space"); }, [](Input& i) { i.releaseKey("space"); },
       [](const Input& i) { return i.getKey("space"); }, [](const Input& i) { return i.getKeyDown("space"); },
       [](const Input& i) { return i.getKeyUp("space"); }},
      {"gamepad button", [](Input& i) { i.pressButton("joystick button 3"); },
       [](Input& i) { i.releaseButton("joystick button 3"); },
       [](const Input& i) { return i.getButton("joystick button 3"); },
       [](const Input& i) { return i.getButtonDown("joystick button 3"); },
       [](const Input& i) { return i.getButtonUp("joystick button 3"); }},
      {"right mouse button", [](Input& i) { i.setMouse({10, 10}, Input::kMouseRightBit); },
       [](Input& i) { i.setMouse({10, 10}, 0); }, [](const Input& i) { return i.getMouseButton(Input::kMouseRight); },
       [](const Input& i) { return i.getMouseButtonDown(Input::kMouseRight); },
       [](const Input& i) { return i.getMouseButtonUp(Input::kMouseRight); }},
  };
}

// Checks all three readings together and, on a mismatch, prints the three found beside the three
// expected, which separate EXPECT lines would not do.
testing::AssertionResult reads(const DigitalControl& c, const Input& in, bool held, bool down, bool up) {
  if (c.held(in) == held && c.down(in) == down && c.up(in) == up) return testing::AssertionSuccess();
  return testing::AssertionFailure() << c.name << ": held " << c.held(in) << " down " << c.down(in) << " up "
                                     << c.up(in) << ", expected " << held << " " << down << " " << up;
}

TEST(Input, DigitalControlsHaveOneFrameEdges) {
  for (const DigitalControl& c : digitalControls()) {
    // A new Input for each control, so nothing held or queued carries over from the one before.
    Input in;
    EXPECT_TRUE(reads(c, in, false, false, false));
    c.press(in);
    EXPECT_TRUE(reads(c, in, false, false, false)) << "injection waits for the poll";
    in.pollInput();
    EXPECT_TRUE(reads(c, in, true, true, false));
    in.pollInput();
    EXPECT_TRUE(reads(c, in, true, false, false));
    c.press(in);  // a repeat while held is no new press
    in.pollInput();
    EXPECT_TRUE(reads(c, in, true, false, false));
    c.release(in);
    in.pollInput();
    EXPECT_TRUE(reads(c, in, false, false, true));
    in.pollInput();
    EXPECT_TRUE(reads(c, in, false, false, false));
  }
}

TEST(Input, PressAndReleaseBetweenTwoFramesShowInSuccessiveFrames) {
  for (const DigitalControl& c : digitalControls()) {
    Input in;
    c.press(in);
    c.release(in);
    in.setAxis("Horizontal", 1);  // injected after the release: waits with it
    // This poll takes the press and stops at the release, which would undo it within the same
    // frame. The release and the axis value behind it stay queued, and the next poll takes both,
    // so order is kept across different controls.
    in.pollInput();
    EXPECT_TRUE(reads(c, in, true, true, false));
    EXPECT_EQ(in.getAxis("Horizontal"), 0);
    EXPECT_TRUE(in.hasPendingInput());
    in.pollInput();
    EXPECT_TRUE(reads(c, in, false, false, true));
    EXPECT_EQ(in.getAxis("Horizontal"), 1);
    EXPECT_FALSE(in.hasPendingInput());
  }
}

TEST(Input, OtherControlsChangeInTheSameFrame) {
  Input in;
  in.pressKey("a");
  in.pressButton("joystick button 0");
  in.pressKey("left shift");
  in.beginTouch(4, {1, 1});
  // Four events, each for a different control, hide nothing of one another, so a single poll takes
  // them all.
  in.pollInput();
  EXPECT_TRUE(in.getKeyDown("a"));
  EXPECT_TRUE(in.getKeyDown("left shift"));
  EXPECT_TRUE(in.getButtonDown("joystick button 0"));
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_FALSE(in.hasPendingInput());
}

TEST(Input, AxesClampAndReadZeroUntilSet) {
  Input in;
  struct Case {
    float injected, read;
  };
  // The cases share one Input and run in order. NaN comes after the clamped -1, so its 0 is a
  // value really written and not the reading of an untouched axis.
  for (const Case c : {Case{0.25f, 0.25f}, Case{2.0f, 1.0f}, Case{-7.0f, -1.0f},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    in.setAxis("Vertical2", c.injected);
    in.pollInput();
    EXPECT_EQ(in.getAxis("Vertical2"), c.read) << c.injected;
    in.pollInput();
    EXPECT_EQ(in.getAxis("Vertical2"), c.read) << "an axis holds its value";
  }
  EXPECT_EQ(in.getAxis("Vertical4"), 0);
}

TEST(Input, TouchesCarryIdPhaseAndDelta) {
  Input in;
  in.beginTouch(7, {100, 100});
  in.beginTouch(3, {900, 300});
  in.pollInput();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).fingerId, 7) << "touches are listed in the order they began";
  EXPECT_EQ(in.getTouch(1).fingerId, 3);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2::zero());
  // While fingers are down, the first listed touch is the primary pointer.
  EXPECT_EQ(in.primaryPointerPosition(), Vector2(100, 100));

  in.moveTouch(7, {110, 100});
  in.moveTouch(7, {130, 90});  // merges with the move before
  in.pollInput();
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.getTouch(0).position, Vector2(130, 90));
  // Measured from the position at the last poll, (100, 100), to the merged end at (130, 90). The
  // stop at (110, 100) leaves no trace.
  EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2(30, -10));
  EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Stationary);

  in.pollInput();
  // With no new event, a touch that had moved turns stationary and its delta goes back to zero.
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2::zero());

  in.endTouch(7);
  in.cancelTouch(3);
  in.pollInput();
  ASSERT_EQ(in.touchCount(), 2) << "ended touches stay listed for their last frame";
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
  // endTouch() carries no position, so the touch keeps the last one it had.
  EXPECT_EQ(in.getTouch(0).position, Vector2(130, 90));
  EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Canceled);
  in.pollInput();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.getTouch(0).fingerId, -1) << "out of range reads as no touch";
}

TEST(Input, TouchBeginMoveAndEndBeforeOnePollTakeThreeFrames) {
  Input in;
  in.beginTouch(1, {10, 10});
  in.moveTouch(1, {50, 10});
  in.endTouch(1);
  // Begin, move and end of one finger would hide one another within a frame, so each gets its own
  // poll. Moves merge with earlier moves but not with a begin.
  const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
  for (TouchPhase phase : expected) {
    in.pollInput();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, phase);
  }
  EXPECT_EQ(in.getTouch(0).position, Vector2(50, 10));
  in.pollInput();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, BadTouchInjectionLogsAndChangesNothing) {
  Input in;
  eng::LogCapture log;
  // No touch 5 or 6 is down, so both events are dropped with a log line, and no touch is made up
  // for them.
  in.moveTouch(5, {1, 1});
  in.endTouch(6);
  in.pollInput();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(log.contains("move of touch 5"));
  EXPECT_TRUE(log.contains("end of touch 6"));

  in.beginTouch(2, {10, 10});
  in.pollInput();
  // Finger 2 is still down, so its second begin is treated as a move from (10, 10) to (20, 10),
  // which gives the delta of (10, 0) below.
  in.beginTouch(2, {20, 10});
  in.pollInput();
  ASSERT_EQ(in.touchCount(), 1) << "a second begin of a touch that is down does not duplicate it";
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.getTouch(0).deltaPosition, Vector2(10, 0));
  EXPECT_TRUE(log.contains("touch 2 began while down"));
}

TEST(Input, MouseButtonsChangeIndependently) {
  Input in;
  in.setMouse({300, 200}, Input::kMouseLeftBit);
  in.pollInput();
  EXPECT_TRUE(in.getMouseButtonDown(Input::kMouseLeft));
  EXPECT_EQ(in.mousePosition(), Vector2(300, 200));
  // The left bit is sent again because each call gives the whole button state; leaving it out
  // would release the button. As it was already held, there is no new down edge.
  in.setMouse({310, 200}, Input::kMouseLeftBit | Input::kMouseRightBit);
  in.pollInput();
  EXPECT_TRUE(in.getMouseButton(Input::kMouseLeft));
  EXPECT_FALSE(in.getMouseButtonDown(Input::kMouseLeft));
  EXPECT_TRUE(in.getMouseButtonDown(Input::kMouseRight));
  EXPECT_EQ(in.primaryPointerPosition(), Vector2(310, 200)) << "no touch: the mouse is the primary pointer";
  // A button number outside the known ones reads as not pressed.
  EXPECT_FALSE(in.getMouseButton(7));
}

TEST(Input, MousePressPositionHoldsForItsFrame) {
  Input in;
  in.setMouse({10, 10}, Input::kMouseLeftBit);
  // The button stays down and just the position changes, but taking it in the same poll would move
  // the press from x = 10 to x = 90. It waits for the next poll, so a click lands on what was
  // under the pointer.
  in.setMouse({90, 10}, Input::kMouseLeftBit);
  in.pollInput();
  EXPECT_EQ(in.mousePosition(), Vector2(10, 10)) << "the press is seen where it happened";
  in.pollInput();
  EXPECT_EQ(in.mousePosition(), Vector2(90, 10));
}

TEST(Input, GyroReadsIdentityUntilEnabledAndReported) {
  Input in;
  const Quaternion tilt = Quaternion::euler(30, 0, 0);
  EXPECT_EQ(in.gyroAttitude(), Quaternion::identity());
  in.setGyroEnabled(true);
  EXPECT_EQ(in.gyroAttitude(), Quaternion::identity()) << "no device has reported";
  in.setGyro(tilt);
  // Unlike the switch, the reading itself is queued and becomes visible with a poll.
  in.pollInput();
  EXPECT_EQ(in.gyroAttitude(), tilt);
  in.setGyroEnabled(false);
  // Switching off hides the last reading at once, though the device had reported a tilt.
  EXPECT_EQ(in.gyroAttitude(), Quaternion::identity());
}

TEST(Input, ScreenSizeDefaultsAndStaysPositive) {
  Input in;
  EXPECT_EQ(in.screenWidth(), 1280);
  EXPECT_EQ(in.screenHeight(), 720);
  // Each side is raised to at least 1: both 0 and -5 become 1.
  in.setScreenSize(0, -5);
  EXPECT_EQ(in.screenSize(), Vector2(1, 1));
}

// Counts what a behaviour sees in its per-frame step.
class EdgeCounter : public eng::Behaviour {
 public:
  int spaceDown = 0, spaceHeld = 0, buttonUp = 0, touchBegan = 0;
  void onFrame() override {
    eng::Input& in = eng::input();
    // The edge queries give bools, which add as 0 or 1, so each counter ends up as the number of
    // frames in which its condition held.
    spaceDown += in.getKeyDown("space");
    spaceHeld += in.getKey("space");
    buttonUp += in.getButtonUp("joystick button 5");
    for (const eng::Touch& t : in.touches()) touchBegan += t.phase == TouchPhase::Began;
  }
};

TEST(Input, EngineFramesSeeEachEdgeInExactlyOneFrame) {
  eng::Engine engine;
  Input& in = eng::input(engine);
  // Asking again for the same engine returns the same service, so the test injects into the one
  // that the counter reads.
  EXPECT_EQ(&eng::input(engine), &in) << "one service per engine";
  auto* counter = engine.scene().createObject("Counter")->addComponent<EdgeCounter>();

  in.pressKey("space");
  in.pressButton("joystick button 5");
  in.beginTouch(0, {5, 5});
  // The releases are injected after these three frames, so space counts as held in exactly three
  // while its down edge counts once. The button's up edge then falls in the second batch.
  engine.runFrames(3);
  in.releaseKey("space");
  in.releaseButton("joystick button 5");
  engine.runFrames(3);

  EXPECT_EQ(counter->spaceDown, 1);
  EXPECT_EQ(counter->spaceHeld, 3);
  EXPECT_EQ(counter->buttonUp, 1);
  EXPECT_EQ(counter->touchBegan, 1);
}

TEST(Input, ScreenSizeOfAnEngineWithoutInputIsTheDefault) {
  eng::Engine engine;
  // Asked before eng::input(engine) has been called for this engine; the default size is given
  // instead of a failure.
  EXPECT_EQ(eng::screenSizeOf(engine), Vector2(1280, 720));
  eng::input(engine).setScreenSize(1920, 1080);
  EXPECT_EQ(eng::screenSizeOf(engine), Vector2(1920, 1080));
}

}  // namespace
