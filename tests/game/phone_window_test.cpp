// The player's phone: the menu's commands, the camera mode in which those who
// see the player pose, and the gates that hold the frame while a window is
// open.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/pad_tap.h"
#include "game/player/action_rows.h"
#include "game/reaction_scene.h"
#include "game/talk_scene.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using reaction_scene::Field;
using st = Character::st;

constexpr const char* kX = "joystick button 2";

// Member f is built before the constructor body runs, and the body gives up early when the field
// is not ready. A test must therefore assert ready() before using the other helpers, several of
// which dereference the player or the overlay without a check.
struct Phone {
  Phone() {
    if (!f.ready()) return;
    pad_tap::showHud(f.run);
    // The camera overlay, bound and switched off as play's start binds it.
    f.m->SmartPhoneFrame = f.run.find("/Canvas/Game/SmartPhone");
    if (eng::Image* frame = cameraFrame()) frame->setEnabled(false);
    f.putPlayer({0, 0, 0});
    talk_scene::freeToTalk(p());
    // Without rotation the player looks along +z, which is why facing() puts a character at
    // positive z and turns it by 180 degrees.
    p().transform().setRotation(eng::Quaternion::identity());
    // The classmates are parked at 50 and 60 m, far outside the camera's 4 m, so only those a test
    // moves closer can react.
    for (int i = 0; i < 2; ++i) talk_scene::place(f, i, {0, 0, 50.0f + 10 * i});
    f.settle();
  }
  Field f{2};
  bool ready() { return f.ready() && cameraFrame() && f.player->PanelImage; }
  Character& p() { return *f.player; }
  // Character i facing the player `metres` ahead of it.
  Character& facing(int i, float metres, st state = st::freetime) {
    Character& c = talk_scene::place(f, i, {0, 0, metres}, 180);
    c.state = static_cast<int>(state);
    c.timer4 = 0;
    return c;
  }
  void clickPad(const std::string& pad) { pad_tap::tapPad(f.run, pad); }
  // The button is held for one frame and released for another, so that a following click is a new
  // press rather than a continued one.
  void clickX() {
    eng::input().pressButton(kX);
    f.run.runFrames(1);
    eng::input().releaseButton(kX);
    f.run.runFrames(1);
  }
  eng::Image* cameraFrame() { return game::componentAt<eng::Image>(f.m->SmartPhoneFrame); }
  bool panelShown() { return f.m->PanelImage && p().PanelImage->activeSelf(); }
  std::string line(const eng::ObjectRef& text) {
    auto* t = game::componentAt<eng::Text>(text);
    return t ? t->text : "<none>";
  }
  // Only the first five letters of the state on layer 0 are compared, so any dance clip counts; no
  // animator means not dancing.
  bool dancing(const Character& c) {
    auto* animator = game::componentAt<eng::Animator>(c.anim);
    if (!animator) return false;
    const std::string_view state = animator->getCurrentState(0).name;
    return state.substr(0, 5) == "Dance";
  }
};

TEST(PhoneWindow, YOpensTheMenuAndEachButtonActs) {
  Phone ph;
  ASSERT_TRUE(ph.ready());
  // staysOpen tells whether the phone is still up after the button; check then looks at the
  // command's own effect.
  struct Case {
    const char* button;  // a pad, or "X" from the gamepad
    bool staysOpen;
    std::function<void(Phone&)> check;
  } cases[] = {
      {"PadR", true, [](Phone& ph) { EXPECT_TRUE(ph.cameraFrame()->enabled()); }},
      {"PadL", false,
       [](Phone& ph) {
         EXPECT_TRUE(ph.dancing(ph.p()));
         EXPECT_TRUE(ph.dancing(ph.f.at(1))) << "the follower dances along";
         // Character 0 stands just as near but is not following, so closeness alone does not make
         // it dance.
         EXPECT_FALSE(ph.dancing(ph.f.at(0)));
       }},
      {"X", false,
       [](Phone& ph) {
         EXPECT_EQ(Field::balloon(ph.p()), "Follow me");
         EXPECT_EQ(ph.f.at(0).state, static_cast<int>(st::FollowMe));
       }},
      {"PadA", false, [](Phone& ph) { EXPECT_EQ(Field::balloon(ph.p()), "Camera"); }},
      {"PadB", false, [](Phone& ph) { EXPECT_EQ(Field::balloon(ph.p()), "Bye Bye"); }},
      {"PadY", false, [](Phone& ph) { EXPECT_EQ(Field::balloon(ph.p()), ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Character& p = ph.p();
    // Traces of the previous case are wiped: an old balloon would spoil the PadY case, which
    // expects none, and an overlay left on would make the PadR case pass by itself.
    p.showTalkText("");
    p.timer4 = 0;
    ph.cameraFrame()->setEnabled(false);
    talk_scene::place(ph.f, 0, {0, 0, 3}, 180);
    Character& follower = talk_scene::place(ph.f, 1, {2, 0, 3}, 180);
    // State and goal together make this one the player's follower; character 0 is left free so
    // that X has somebody to recruit.
    follower.state = static_cast<int>(st::FollowMe);
    follower.goalNo = p.no;
    ph.f.run.runFrames(1);

    ph.clickPad("PadY");
    ASSERT_TRUE(p.messageWindow);
    EXPECT_TRUE(ph.panelShown());
    // The menu text is read only after another frame, which gives the player's rows a chance to
    // write it.
    ph.f.run.runFrames(1);
    EXPECT_EQ(ph.line(p.ActionText1), "(Y)Cancel (R)Camera On\n(X)Follow me (A)Call \n(B)ByeBye (L)Dance");
    EXPECT_EQ(ph.line(p.ActionStatic), "") << "nothing below the phone runs";
    if (std::string(c.button) == "X")
      ph.clickX();
    else
      ph.clickPad(c.button);
    EXPECT_EQ(p.messageWindow, c.staysOpen);
    if (!c.staysOpen) {
      EXPECT_FALSE(ph.panelShown());
    }
    c.check(ph);
    // The camera command leaves the phone up, so Y closes it here. This has to come after the
    // check, since leaving the camera switches the overlay off again.
    if (c.staysOpen) ph.clickPad("PadY");
    EXPECT_FALSE(p.messageWindow);
  }
}

TEST(PhoneWindow, TheChineseMenuListsNoFollowYetXSendsIt) {
  Phone ph;
  ASSERT_TRUE(ph.ready());
  Main::English = false;
  ph.clickPad("PadY");
  ph.f.run.runFrames(1);
  EXPECT_EQ(ph.line(ph.p().ActionText1), "(Y)取消(R)使用相机\n(A)过来\n(B)拜拜 (L)跳舞");
  // The X line is absent from the Chinese text, yet the command is still bound and closes the
  // phone as in English.
  ph.clickX();
  EXPECT_EQ(Field::balloon(ph.p()), "跟我来");
  EXPECT_FALSE(ph.p().messageWindow);
}

// In camera mode one who sees the player within 2.2 m poses and keeps still
// while either sees the other within 4 m; then, or when the player leaves
// the camera, it is let go.
TEST(PhoneWindow, ACharacterWhoSeesTheCameraPosesAndHoldsUntilNeitherSeesTheOther) {
  Phone ph;
  ASSERT_TRUE(ph.ready());
  ph.clickPad("PadY");
  ph.clickPad("PadR");
  // 2.1 m is just inside the 2.2 m at which posing starts.
  Character& k = ph.facing(0, 2.1f);
  ph.f.run.runFrames(1);
  EXPECT_EQ(ph.line(ph.p().ActionText2), "(Y)Cancel (L)Capture (R)Cap+SNS");
  EXPECT_FALSE(ph.panelShown());
  EXPECT_TRUE(k.wait);
  // facing() left the timer at 0, so a value from 1.9 to 7 shows that the pose started its own
  // time.
  EXPECT_GE(k.timer4, 1.9f);
  EXPECT_LE(k.timer4, 7.0f);

  // Out of posing reach but still in sight: it holds after its pose ran out.
  k.transform().setPosition(k.transform().position() + eng::Vector3{0, 0, 1.4f});
  // At 2.1 + 1.4 = 3.5 m it is too far to start a pose but within the 4 m that hold one. Zeroing
  // the timer leaves sight as the only reason to wait.
  k.timer4 = 0;
  ph.f.settle();
  EXPECT_TRUE(k.wait);
  // Beyond 4 m neither sees the other: let go.
  k.transform().setPosition(k.transform().position() + eng::Vector3{0, 0, 1.5f});
  // Now 3.5 + 1.5 = 5 m, past the holding range.
  k.timer4 = 0;
  ph.f.settle();
  EXPECT_FALSE(k.wait);

  // Posing again, it is let go when the player leaves the camera.
  ph.facing(0, 2.1f);
  ph.f.run.runFrames(1);
  ASSERT_TRUE(k.wait);
  // The timer is not zeroed this time: leaving the camera frees the character even in the middle
  // of a pose.
  ph.clickPad("PadY");
  EXPECT_FALSE(k.wait);
  EXPECT_FALSE(ph.p().messageWindow);
  EXPECT_FALSE(ph.cameraFrame()->enabled());
}

TEST(PhoneWindow, CharactersBusyWithSomethingUrgentNeverPose) {
  Phone ph;
  ASSERT_TRUE(ph.ready());
  ph.clickPad("PadY");
  ph.clickPad("PadR");
  struct Case {
    st state;
    bool poses;
  } cases[] = {{st::freetime, true},     {st::escape, false},        {st::escape2, false},   {st::gotoAccident, false},
               {st::gotoCapture, false}, {st::gotoClassRoom, false}, {st::actToilet, false}, {st::FollowMe, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // One character plays each state in turn at the same posing distance, so the state alone
    // decides the outcome.
    Character& k = ph.facing(0, 2.1f, c.state);
    ph.f.run.runFrames(1);
    EXPECT_EQ(k.wait, c.poses);
    // Released by hand; otherwise the pose from freetime would still be on when escape is tested
    // and look like a wrong pose.
    k.wait = false;
  }
}

TEST(PhoneWindow, WindowGatesHoldTheFrameAndHideThePanelWhenNothingUsesIt) {
  Phone ph;
  ASSERT_TRUE(ph.ready());
  Character& p = ph.p();
  p.freeze = true;  // the rows are walked here, not by the player's frame
  struct Case {
    // The first three windows end the frame at this row. The phone returns notApplicable so that
    // later rows still run, but it keeps the panel; with no window open the panel is hidden.
    bool communicating, itemWindow, lockerWindow, phone;
    RowOutcome outcome;
    bool panelKept;
  } cases[] = {
      {true, false, false, false, RowOutcome::endFrame, true},
      {false, true, false, false, RowOutcome::endFrame, true},
      {false, false, true, false, RowOutcome::endFrame, true},
      {false, false, false, true, RowOutcome::notApplicable, true},
      {false, false, false, false, RowOutcome::notApplicable, false},
  };
  for (const Case& c : cases) {
    // The trace prints the four flags as digits, for example 0001 for the phone alone.
    SCOPED_TRACE(testing::Message() << c.communicating << c.itemWindow << c.lockerWindow << c.phone);
    p.isCommunicate = c.communicating;
    p.itemWindow = c.itemWindow;
    p.lockerWindow = c.lockerWindow;
    p.messageWindow = c.phone;
    // Shown before each case, so a hidden panel afterwards is the row's doing.
    p.PanelImage->setActive(true);
    game::ActionFrame frame{p, *ph.f.m};
    EXPECT_EQ(game::windowGatesRow(frame), c.outcome);
    EXPECT_EQ(p.PanelImage->activeSelf(), c.panelKept);
  }
  p.isCommunicate = p.itemWindow = p.lockerWindow = p.messageWindow = false;
  p.freeze = false;
}

}  // namespace

namespace {

// The phone in real play, its pads clicked as the command line clicks them.
TEST(PhoneWindow, ThePadsOpenThePhoneAndByeByeClosesItInPlay) {
  // Unlike the tests above, this one uses no held field: it enters play, and the clicks go through
  // the scene paths of the pads.
  game_test::GameRun run(7);
  ASSERT_TRUE(run.enterPlay());
  Character* p = run.character(2);
  ASSERT_TRUE(p);
  run.runSeconds(1);
  ASSERT_TRUE(run.click("/Canvas/Game/Joypad/PadY"));
  run.runFrames(2);
  EXPECT_TRUE(p->messageWindow);
  EXPECT_TRUE(p->PanelImage->activeSelf());
  ASSERT_TRUE(run.click("/Canvas/Game/Joypad/PadB"));
  run.runFrames(2);
  EXPECT_FALSE(p->messageWindow);
  EXPECT_EQ(Field::balloon(*p), "Bye Bye");
  // Two clicks must leave exactly two log entries, so neither was lost or recorded twice.
  EXPECT_EQ(run.log.count("click"), 2);
}

}  // namespace
