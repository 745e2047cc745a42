// The play screen's touch controls and the manager's input reads on the real
// school: surfaces split at 40 % of the width, floating sticks, on-screen pads.
#include <gtest/gtest.h>

#include <string>

#include "engine/host/host.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/player/joypad.h"
#include "game/player/joystick.h"
#include "game/player/touch_event_handler.h"
#include "game_fixture.h"

namespace {

using game_test::GameRun;

// Taken from the engine's default width, so the touch positions below keep their side of the split
// if that default changes. At 1280 px, 0.3 of it is 384 and 0.5 of it is 640, one on each side of
// 512.
constexpr float kScreenWidth = eng::Input::kDefaultScreenWidth;
constexpr float kLine = 0.4f * kScreenWidth;  // 512 px

// A game in play: the title's "new game" clicked and the population done.
struct PlayRun {
  // The `run` member has its initialiser in the class, so the game exists before this body starts.
  // A failed EXPECT does not stop the constructor; tests therefore assert the pointers they need
  // before using them.
  PlayRun() {
    EXPECT_TRUE(run.loaded());
    run.runFrames(1);  // the title's buttons are bound at the first frame
    EXPECT_TRUE(run.click("/Canvas/TopMenu/Button12"));
    run.runSeconds(1.5);
  }
  // Gives null both for a path that finds no object and for an object without a T, so a renamed
  // scene object shows up as a failed assert in the test.
  template <class T>
  T* at(const std::string& path) {
    eng::SceneObject* o = run.find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  game::TouchEventHandler* left() { return at<game::TouchEventHandler>("/Canvas/TouchAreaL"); }
  game::TouchEventHandlerR* right() { return at<game::TouchEventHandlerR>("/Canvas/TouchAreaR"); }
  game::Joystick* stickL() { return at<game::Joystick>("/Canvas/Game/JoystickL"); }
  game::JoystickR* stickR() { return at<game::JoystickR>("/Canvas/Game/JoystickR"); }
  game::Joypad* pad(const std::string& name) { return at<game::Joypad>("/Canvas/Game/Joypad/" + name); }
  // Counts log lines equal to the whole text, not lines that contain it; each comparison adds 0 or
  // 1.
  int lines(const std::string& text) const {
    int n = 0;
    for (const eng::LogLine& l : run.log.lines()) n += l.text == text;
    return n;
  }
  // A stick is hidden by a scale of 0, not by being switched off. A null stick also reads as not
  // shown, so a missing one would pass an EXPECT_FALSE; assert the pointer first.
  static bool shown(const eng::Behaviour* b) { return b && b->transform().localScale().x > 0; }
  static eng::Vector2 local(eng::SceneObject* o) { return o->getComponent<eng::RectTransform>()->localPosition(); }

  GameRun run{7};
};

TEST(TouchSticks, OneFingerBelongsToItsSideOfTheFortyPercentLine) {
  PlayRun play;
  ASSERT_TRUE(play.left() && play.right() && play.stickL() && play.stickR());
  struct Case {
    float x;
    bool leftSurface, rightSurface, leftStick, rightStick;
  } cases[] = {
      {0.3f * kScreenWidth, true, false, true, false},
      {0.5f * kScreenWidth, false, true, false, true},
      {kLine, false, true, false, false},  // the line: the right surface, neither stick
  };
  // The cases share one game and one finger, so each has to end with both surfaces released and
  // both sticks hidden, which the second half of the loop checks before the next press.
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x));
    // On the line itself the press belongs to the right surface, yet neither stick appears: the
    // surfaces leave no gap between them, while the sticks both leave the line out.
    eng::ui().press({c.x, 360}, 0);
    EXPECT_EQ(play.left()->IsPressing(), c.leftSurface);
    EXPECT_EQ(play.right()->IsPressing(), c.rightSurface);
    EXPECT_EQ(PlayRun::shown(play.stickL()), c.leftStick);
    EXPECT_EQ(PlayRun::shown(play.stickR()), c.rightStick);
    eng::ui().release(0);
    play.run.runFrames(1);
    EXPECT_FALSE(play.left()->IsPressing());
    EXPECT_FALSE(play.right()->IsPressing());
    EXPECT_FALSE(PlayRun::shown(play.stickL()));
    EXPECT_FALSE(PlayRun::shown(play.stickR()));
  }
}

// The offset from the base is divided by a radius of 100 and held to length 1. The knob is drawn
// at the held offset, the cursor at the raw one.
TEST(TouchSticks, KnobStopsAtTheRadiusWhileTheCursorFollowsAndReleaseHidesBoth) {
  PlayRun play;
  game::Joystick* stick = play.stickL();
  ASSERT_TRUE(stick && stick->_cursor && stick->_stick);
  // The base is placed where the finger lands, so a press without movement reads zero.
  eng::ui().press({300, 300}, 0);
  EXPECT_TRUE(PlayRun::shown(stick));
  EXPECT_EQ(stick->Position(), eng::Vector2::zero());

  // 150 / 100 would be 1.5; the reading is held at 1 and the knob at 100, while the cursor stays
  // under the finger at 150.
  eng::ui().moveTo({450, 300}, 0);  // 150 right of the base centre
  EXPECT_NEAR(stick->Position().x, 1, 1e-4);
  EXPECT_NEAR(stick->Position().y, 0, 1e-4);
  EXPECT_NEAR(PlayRun::local(stick->_stick.get()).x, 100, 1e-3);
  EXPECT_NEAR(PlayRun::local(stick->_cursor.get()).x, 150, 1e-3);

  // 50 / 100 gives 0.5, with up as positive y. The base has stayed at (300, 300) through the
  // earlier drag.
  eng::ui().moveTo({300, 350}, 0);  // 50 above
  EXPECT_NEAR(stick->Position().x, 0, 1e-4);
  EXPECT_NEAR(stick->Position().y, 0.5, 1e-4);

  eng::ui().moveTo({300, 400}, 0);  // exactly the radius: not rescaled
  EXPECT_NEAR(stick->Position().magnitude(), 1, 1e-4);

  // No frame runs between the release and the checks: the reset and the hiding happen within the
  // release itself.
  eng::ui().release(0);
  EXPECT_EQ(stick->Position(), eng::Vector2::zero());
  EXPECT_FALSE(PlayRun::shown(stick));
  EXPECT_EQ(stick->_cursor->transform().localScale().x, 0);
}

TEST(TouchSticks, TwoLeftFingersMoveTheStickWithTheSecondTouch) {
  PlayRun play;
  game::Joystick* stick = play.stickL();
  ASSERT_TRUE(stick);
  eng::ui().press({100, 300}, 0);
  eng::ui().press({250, 200}, 1);  // the base goes under touch 1
  // The base is now at (250, 200), so this is 50 to the right: 50 / 100 = 0.5.
  eng::ui().moveTo({300, 200}, 1);
  EXPECT_NEAR(stick->Position().x, 0.5f, 1e-4);
  EXPECT_NEAR(stick->Position().y, 0, 1e-4);
  // Finger 0's own drag still reads touch 1.
  eng::ui().moveTo({100, 380}, 0);
  // Had finger 0's own position been read, its offset from the base would be (-150, 180), and the
  // stick would point up and left instead of keeping 0.5.
  EXPECT_NEAR(stick->Position().x, 0.5f, 1e-4);
  EXPECT_NEAR(stick->Position().y, 0, 1e-4);
  eng::ui().release(1);
  eng::ui().release(0);
  EXPECT_EQ(stick->Position(), eng::Vector2::zero());
}

TEST(TouchSticks, DragEndIsPassedOnWhateverSideTheOtherFingersAreOn) {
  PlayRun play;
  game::TouchEventHandler* surface = play.left();
  ASSERT_TRUE(surface);
  eng::ui().press({200, 300}, 0);
  // 60 px to the right of the press starts a drag and leaves the left stick deflected, so there is
  // something for the release to clear.
  eng::ui().moveTo({260, 300}, 0);
  EXPECT_TRUE(surface->IsDragging());
  eng::ui().press({900, 300}, 1);
  eng::ui().press({1000, 300}, 2);
  // The left surface has to hear of its drag's end even though no finger is left on its side.
  // Otherwise the drag data would stay and the stick would keep its last deflection, walking the
  // player on with no finger down.
  eng::ui().release(0);  // both remaining touches lie right of the line
  EXPECT_FALSE(surface->IsDragging());
  EXPECT_TRUE(surface->draggingData().empty());
  EXPECT_EQ(play.stickL()->Position(), eng::Vector2::zero());
}

// Layout 0 maps buttons 0, 1, 2 to A, B, X; layout 1 maps them to X, A, B. Buttons 3, 4 and 5 are
// Y, L and R in both.
TEST(InputReads, ButtonsFollowThePadLayoutAndAnswerOnReleaseOrWhileHeld) {
  GameRun run(7);
  game::Main* main = run.main();
  ASSERT_TRUE(main);
  // Which read answers each gamepad button, per layout: A B X Y L R.
  struct Case {
    int layout, button;
    bool a, b, x, y, l, r;
  } cases[] = {
      {0, 0, true, false, false, false, false, false}, {0, 1, false, true, false, false, false, false},
      {0, 2, false, false, true, false, false, false}, {1, 0, false, false, true, false, false, false},
      {1, 1, true, false, false, false, false, false}, {1, 2, false, true, false, false, false, false},
      {0, 3, false, false, false, true, false, false}, {1, 3, false, false, false, true, false, false},
      {0, 4, false, false, false, false, true, false}, {1, 4, false, false, false, false, true, false},
      {0, 5, false, false, false, false, false, true}, {1, 5, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    const std::string name = "joystick button " + std::to_string(c.button);
    SCOPED_TRACE("layout " + std::to_string(c.layout) + " " + name);
    main->env1.axis = c.layout;
    eng::input().pressButton(name);
    // Input set by the test is followed by a frame before it is read, here and after the release.
    run.runFrames(1);
    // Held: only the held reads answer.
    EXPECT_FALSE(main->buttonA() || main->buttonB() || main->buttonX() || main->buttonY() || main->buttonL() ||
                 main->buttonR());
    EXPECT_EQ(main->buttonAdown(), c.a);
    EXPECT_EQ(main->buttonXdown(), c.x);
    EXPECT_EQ(main->buttonLdown(), c.l);
    EXPECT_EQ(main->buttonRdown(), c.r);
    eng::input().releaseButton(name);
    run.runFrames(1);
    // The plain reads answer in the frame of the release, the held reads stop in that same frame.
    EXPECT_EQ(main->buttonA(), c.a);
    EXPECT_EQ(main->buttonB(), c.b);
    EXPECT_EQ(main->buttonX(), c.x);
    EXPECT_EQ(main->buttonY(), c.y);
    EXPECT_EQ(main->buttonL(), c.l);
    EXPECT_EQ(main->buttonR(), c.r);
    EXPECT_FALSE(main->buttonAdown() || main->buttonLdown() || main->buttonRdown());
    // The release answer lasts a single frame. This extra frame also keeps one case's answer from
    // leaking into the next.
    run.runFrames(1);
    EXPECT_FALSE(main->buttonA() || main->buttonB() || main->buttonX());
  }
}

TEST(InputReads, TouchWinsPerComponentAndTheRightStickReadsOnlyTheGamepad) {
  PlayRun play;
  game::Main* main = play.run.main();
  ASSERT_TRUE(main);
  eng::input().setAxis("Horizontal", 0.3f);
  eng::input().setAxis("Vertical", -0.7f);
  eng::input().setAxis("Horizontal2", 0.25f);
  eng::input().setAxis("Horizontal3", -0.5f);
  eng::input().setAxis("Vertical4", 0.75f);
  play.run.runFrames(1);
  // With no finger down the touch stick gives 0 on both components, and each then falls back to
  // its gamepad axis.
  EXPECT_FLOAT_EQ(main->joystickLx(), 0.3f);  // the touch stick at rest
  EXPECT_FLOAT_EQ(main->joystickLy(), -0.7f);

  eng::ui().press({200, 300}, 0);
  // The drag is 200 px, past the radius, so touch x is 1. Touch y is 0, so y still comes from the
  // gamepad: the fallback is decided for each component, not for the stick as a whole.
  eng::ui().moveTo({400, 300}, 0);  // right along its horizontal line
  EXPECT_FLOAT_EQ(main->joystickLx(), 1);
  EXPECT_FLOAT_EQ(main->joystickLy(), -0.7f);
  eng::ui().press({900, 300}, 1);
  eng::ui().moveTo({1000, 400}, 1);
  // Makes sure the right touch stick really is deflected; without this the checks below could not
  // tell that it is left unread.
  ASSERT_NE(play.stickR()->Position(), eng::Vector2::zero());

  // Layout 0 reads "Horizontal2" and "Vertical2", layout 1 "Horizontal3" and "Vertical4". The axes
  // hold different values, so a mixed-up name shows. The layout is looked up at each read; no
  // frame is needed after changing it.
  main->env1.axis = 0;
  EXPECT_FLOAT_EQ(main->joystickRx(), 0.25f);
  EXPECT_FLOAT_EQ(main->joystickRy(), 0);  // "Vertical2" untouched; the touch stick is not read
  main->env1.axis = 1;
  EXPECT_FLOAT_EQ(main->joystickRx(), -0.5f);
  EXPECT_FLOAT_EQ(main->joystickRy(), 0.75f);
  EXPECT_FLOAT_EQ(main->joystickAxis3(), -0.5f);
}

TEST(InputReads, APadClickAnswersForTheRestOfItsFrameOnly) {
  PlayRun play;
  game::Main* main = play.run.main();
  ASSERT_TRUE(main);
  // The on-screen A stays A in both layouts; the layout moves gamepad buttons alone.
  for (const int layout : {0, 1}) {
    main->env1.axis = layout;
    ASSERT_TRUE(play.run.click("/Canvas/Game/Joypad/PadA"));
    EXPECT_TRUE(main->buttonA());
    EXPECT_FALSE(main->buttonB());
    play.run.runFrames(1);
    EXPECT_FALSE(main->buttonA());
  }
}

// A play run that records the calls made to the host. The destructor body unsets the host before
// the member `host` goes, and the game in the base class is torn down after both, so it never
// calls into a dead recorder.
struct PadRun : PlayRun {
  PadRun() { eng::setHost(&host); }
  ~PadRun() { eng::setHost(nullptr); }
  eng::RecordingHost host;
};

TEST(Joypad, EveryFifthClickOfOnePadCallsTheHostOnce) {
  PadRun play;
  // Four clicks stay one short of the host call and are left standing, to show that PadA's count
  // does not add to them.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(play.run.click("/Canvas/Game/Joypad/PadB"));
  EXPECT_EQ(play.host.count("ShowControlClick"), 0);  // pads count apart
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(play.run.click("/Canvas/Game/Joypad/PadA"));
    // Frames between the clicks do not reset the count.
    play.run.runFrames(3);
  }
  EXPECT_EQ(play.host.count("ShowControlClick"), 1);
  // Every click logs a line, 4 + 5 = 9, while "AD" comes with the host call alone. The fifth click
  // puts its own pad's count back to 0 and leaves PadB at 4, so one more click there is its fifth.
  EXPECT_EQ(play.lines("click"), 9);
  EXPECT_EQ(play.lines("AD"), 1);
  EXPECT_EQ(play.pad("PadA")->clickNum, 0);
  EXPECT_EQ(play.pad("PadB")->clickNum, 4);
  ASSERT_TRUE(play.run.click("/Canvas/Game/Joypad/PadB"));
  EXPECT_EQ(play.host.count("ShowControlClick"), 2);
}

TEST(Joypad, HoldingKeepsOnDownAndTheClickComesOnReleaseOverThePad) {
  PadRun play;
  game::Joypad* pad = play.pad("PadR");
  ASSERT_TRUE(pad && pad->im);
  // Taken before the press, because holding enlarges the pad by 1.5 and makes its colour opaque.
  const eng::Vector3 restScale = pad->transform().localScale();
  const eng::Color restColour = pad->im->color;
  ASSERT_TRUE(eng::ui().press("/Canvas/Game/Joypad/PadR"));
  play.run.runFrames(30);
  EXPECT_TRUE(pad->onDown);
  EXPECT_FALSE(pad->onUp);
  EXPECT_FALSE(pad->onClicked);
  EXPECT_TRUE(play.run.main()->buttonRdown());
  EXPECT_NEAR(pad->transform().localScale().x, restScale.x * 1.5f, 1e-5);
  EXPECT_EQ(pad->im->color.a, 1);

  eng::ui().release();
  // The flags change within the release, before any frame runs.
  EXPECT_TRUE(pad->onClicked);
  EXPECT_FALSE(pad->onDown);
  EXPECT_TRUE(pad->onUp);
  // The pulse keeps its working alpha past 1 (+4.5 at the top).
  play.run.runFrames(9);
  EXPECT_GT(pad->im->color.a, 1.5f);
  play.run.runFrames(15);
  // 9 + 15 = 24 frames after the release the pulse is over. Scale and colour are compared exactly,
  // so no remainder may build up from click to click.
  EXPECT_EQ(pad->transform().localScale(), restScale);
  EXPECT_EQ(pad->im->color, restColour);
  EXPECT_FALSE(pad->onClicked);

  // A release away from the pad is no click.
  ASSERT_TRUE(eng::ui().press("/Canvas/Game/Joypad/PadR"));
  // The finger leaves the pad before lifting: the hold ends, but no click is counted.
  eng::ui().moveTo({100, 600});
  eng::ui().release();
  EXPECT_FALSE(pad->onClicked);
  EXPECT_FALSE(pad->onDown);
}

TEST(Joypad, ADestroyedPadReadsAsNotPressedAndIsReportedOnce) {
  PlayRun play;
  game::Main* main = play.run.main();
  ASSERT_TRUE(main);
  play.run.scene().destroy(play.run.find("/Canvas/Game/Joypad/PadA"));
  play.run.runFrames(1);
  // Button 5 is R in both layouts, so the test does not depend on the saved one.
  eng::input().pressButton("joystick button 5");
  play.run.runFrames(1);
  EXPECT_FALSE(main->buttonA());
  EXPECT_FALSE(main->buttonAdown());
  EXPECT_TRUE(main->buttonRdown());  // the other pads and the gamepad still answer
  // Both A reads ask for the missing pad, yet the log gets one line, not one for each read or
  // frame.
  EXPECT_EQ(play.run.log.count("no on-screen control _joypadA"), 1);
}

}  // namespace
