/*
 * Checks the canvas captions in Chinese, English and Spanish after a real start-up of the game.
 * The fixture starts a game for each test and loads the language table; a test then sets the
 * static language flags, calls setupEnglish and reads the captions back by their path below the
 * canvas. What is rewritten depends on which panels are showing at the time of that call.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"

namespace {

using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;

class CaptionTest : public ::testing::Test {
 protected:
  GameRun run;
  // Must stay declared after run, which it is built from; both exist before SetUp loads the
  // languages.
  CanvasSession s = game_test::startCanvasSession(run);
  void SetUp() override { Main::loadMultiLang(); }
  // Reads the text on the object itself, or else on its child "Text". The path must exist, but its
  // panel may be hidden.
  std::string caption(const std::string& path) {
    eng::SceneObject* o = run.find("/Canvas/" + path);
    if (auto* t = o->getComponent<eng::Text>()) return t->text;
    return o->transform().find("Text")->gameObject().getComponent<eng::Text>()->text;
  }
  // The captions of the setup menu are only written while it exists.
  void showAll() {
    for (const char* panel : {"TopMenu", "Kakunin", "Move", "SetupMenu"}) Main::SetActive(Main::canvas, panel, true);
  }
};

TEST_F(CaptionTest, ChineseAtStartUp) {
  EXPECT_EQ(caption("TopMenu/Button4"), "<< 服装");
  EXPECT_EQ(caption("Kakunin/Text"), "销毁中:剩余真的返回TopMenu吗?？");
  EXPECT_EQ(caption("SetupMenu/Button31"), "<< 服装");
  EXPECT_EQ(caption("Move/Text (2)"), "天气");
  EXPECT_EQ(caption("Move/Button34"), "更衣室");
  EXPECT_FALSE(run.find("/Canvas/SetupMenu")->activeSelf());
  EXPECT_FALSE(run.find("/Canvas/Move")->activeSelf());
}

TEST_F(CaptionTest, EnglishAndSpanish) {
  showAll();
  Main::English = true;
  s.main->setupEnglish();
  EXPECT_EQ(caption("TopMenu/Button4"), "<< Costume");
  EXPECT_EQ(caption("TopMenu/Button12"), "(B)New Game\n(no zombie)");
  EXPECT_EQ(caption("Move/Button34"), "Dressing\nRoom");
  EXPECT_EQ(caption("SetupMenu/Button31"), "<< 服装") << "no English caption: left as it was";
  EXPECT_EQ(caption("Kakunin/Text"), "Are you sure?\ngo back to TopMenu?");
  EXPECT_FALSE(run.find("/Canvas/SetupMenu")->activeSelf());

  // The first setupEnglish left SetupMenu hidden, so the panels are shown again. English is still
  // set here, which shows that Spanish wins when both flags are on.
  showAll();
  Main::Spanish = true;
  s.main->setupEnglish();
  EXPECT_EQ(caption("TopMenu/Button4"), "<< Ropa");
  EXPECT_EQ(caption("Kakunin/Text"), "Are you sure?\ngo back to TopMenu?") << "never translated";
  // These three have no Spanish text and are expected in English.
  EXPECT_EQ(caption("SetupMenu/Button39"), "Talk waiting\nhalf time(30min)");
  EXPECT_EQ(caption("SetupMenu/Text (3)"), "Talk waiting half time\nby watching ad video(30min)");
  EXPECT_EQ(caption("SetupMenu/Text (5)"), "Changing position or time\n moved to 'move menu'");
}

TEST_F(CaptionTest, AHiddenPanelKeepsItsCaptions) {
  Main::SetActive(Main::canvas, "TopMenu", false);
  Main::English = true;
  s.main->setupEnglish();
  EXPECT_EQ(caption("TopMenu/Button4"), "<< 服装");
  EXPECT_EQ(caption("Move/Button34"), "Dressing\nRoom") << "the warp menu is shown for the captions";
}

}  // namespace
