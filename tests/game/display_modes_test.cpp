// The split view of the VR mode (two camera halves, the gyroscope, the touch
// buttons hidden) and the three HUD layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/scene/object.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"

namespace {

using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;

// These are paths below /Canvas/Game. The same list is checked in both directions, hidden while VR
// is on and shown again once it is off, so an element added here has to follow VR both ways.
const std::vector<std::string> kVrHidden = {"Joypad", "Button2", "Button4", "Button6", "Button7", "Button8", "Button9"};

// Exact float comparison holds because the expected rectangles use just 0, 0.5 and 1, which a
// float represents exactly.
bool sameRect(const eng::Rect& a, const eng::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class DisplayModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that
    // failed to load.
    ASSERT_TRUE(run.loaded());
    s = game_test::startCanvasSession(run);
    Main::SetActive(Main::canvas, "Game", true);
  }
  // Reads the element's own active flag, so an inactive parent does not make a child count as
  // hidden here.
  bool shown(const std::string& hudPath) { return run.find("/Canvas/Game/" + hudPath)->activeSelf(); }

  GameRun run;
  CanvasSession s;
};

TEST_F(DisplayModesTest, VrSplitsTheViewTurnsTheGyroOnAndHidesTheTouchButtons) {
  eng::Camera* main = eng::Camera::main();
  ASSERT_NE(main, nullptr);
  eng::SceneObject* sub = s.main->subCamera.get();
  ASSERT_NE(sub, nullptr);
  EXPECT_FALSE(sub->activeSelf());
  Main::vr = 1;
  // The second pass calls setVRmode with the flag unchanged. Halving the view or shifting the
  // second camera must not add up: the width stays 0.5 and the offset 0.3.
  for (int times = 0; times < 2; ++times) {
    SCOPED_TRACE(times + 1);
    s.main->setVRmode();
    EXPECT_TRUE(sameRect(main->rect, {0, 0, 0.5f, 1}));
    EXPECT_TRUE(sub->activeSelf());
    EXPECT_TRUE(sameRect(sub->getComponent<eng::Camera>()->rect, {0.5f, 0, 0.5f, 1}));
    const eng::Vector3 at = sub->transform().localPosition();
    EXPECT_FLOAT_EQ(at.x, 0.3f);
    EXPECT_FLOAT_EQ(at.y, 0);
    EXPECT_FLOAT_EQ(at.z, 0);
    EXPECT_TRUE(eng::input().gyroEnabled());
    for (const std::string& element : kVrHidden) EXPECT_FALSE(shown(element)) << element;
  }
  // Changing the flag alone does nothing to the view; the following setVRmode call applies it and
  // must undo every effect checked above.
  Main::vr = 0;
  s.main->setVRmode();
  EXPECT_TRUE(sameRect(main->rect, {0, 0, 1, 1}));
  EXPECT_FALSE(sub->activeSelf());
  EXPECT_FALSE(eng::input().gyroEnabled());
  for (const std::string& element : kVrHidden) EXPECT_TRUE(shown(element)) << element;
}

TEST_F(DisplayModesTest, VrButtonTogglesTheFlagAndItsCaption) {
  Main::SetActive(Main::canvas, "SetupMenu", true);
  // The flag starts at 0, so this click gives 1 and the next one gives 0 again. The HUD follows at
  // once, without a frame being run in between.
  s.main->onButtonClick(2, 26);
  EXPECT_EQ(Main::vr, 1);
  EXPECT_FALSE(shown("Joypad"));
  EXPECT_EQ(run.find("/Canvas/SetupMenu/Button26")->transform().find("Text")->gameObject().getComponent<eng::Text>()->text,
            "VR 开");
  s.main->onButtonClick(2, 26);
  EXPECT_EQ(Main::vr, 0);
  EXPECT_TRUE(shown("Joypad"));
}

TEST_F(DisplayModesTest, LeavingVrOnAPhoneWithoutChatKeepsTheChatButtonsHidden) {
  Main::iOS = true;
  Main::vr = 1;
  // Going into VR first matters: the way back shows the hidden buttons again, and that step must
  // leave out Button8 and Button9 here while Joypad and Button7 return.
  s.main->setVRmode();
  Main::vr = 0;
  s.main->setVRmode();
  EXPECT_FALSE(shown("Button8"));
  EXPECT_FALSE(shown("Button9"));
  EXPECT_TRUE(shown("Joypad"));
  EXPECT_TRUE(shown("Button7"));
}

TEST_F(DisplayModesTest, EachHudLayoutShowsItsElementsAndKeepsTheSticks) {
  struct Row {
    std::vector<std::string> elements;
    // Indexed by UImode, so {true, true, false} means shown in layouts 0 and 1 and hidden in 2.
    bool shownIn[3];
  };
  const Row rows[] = {
      {{"Joypad/PadA", "Joypad/PadB", "Joypad/PadX", "Joypad/PadY", "Joypad/PadL", "Joypad/PadR"}, {true, true, false}},
      {{"Button2", "Button4", "Button6", "Button7", "Button8", "Button9"}, {true, false, false}},
      {{"Button10"}, {true, true, false}},
      {{"JoystickL/Base", "JoystickL/TouchCursor", "JoystickR/Base", "JoystickR/TouchCursor"}, {true, false, false}},
      {{"JoystickL", "JoystickR"}, {true, true, true}},
  };
  Main::SetActive(Main::canvas, "SetupMenu", true);
  // The captions that follow the layout show the chat button only while chat is on.
  s.main->env1.chatOnOff = true;
  // The order is that of the clicks from layout 0: the first click gives 1, the second 2 and the
  // third wraps to 0.
  for (int mode : {1, 2, 0}) {
    s.main->onButtonClick(2, 59);  // 0 -> 1 -> 2 -> 0
    ASSERT_EQ(s.main->UImode, mode);
    for (const Row& row : rows)
      for (const std::string& element : row.elements) EXPECT_EQ(shown(element), row.shownIn[mode]) << element << " in " << mode;
  }
  s.main->env1.chatOnOff = false;
  // Three clicks go once round and end in layout 0 again, the one where the table has Button8
  // shown. With chat off it stays hidden, while Button9 is unaffected.
  s.main->onButtonClick(2, 59);
  s.main->onButtonClick(2, 59);
  s.main->onButtonClick(2, 59);
  EXPECT_FALSE(shown("Button8"));
  EXPECT_TRUE(shown("Button9"));
  // A new start of the manager begins with the full HUD; the VR flag lives on.
  Main::vr = 1;
  // Leaves layout 0 first, so that the 0 read after the reload can be told from a value that was
  // simply kept.
  s.main->onButtonClick(2, 59);
  ASSERT_EQ(s.main->UImode, 1);
  run.engine().requestSceneReload();
  run.runFrames(2);
  // The manager is fetched anew after the reload; s.main belongs to the scene before it.
  ASSERT_NE(run.main(), nullptr);
  EXPECT_EQ(run.main()->UImode, 0);
  EXPECT_EQ(Main::vr, 1);
}

}  // namespace
