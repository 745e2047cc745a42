/*
 * Checks the wiring from the canvas buttons to the main manager's click dispatch on the loaded
 * school scene. Starting a canvas session gives buttons a binding, a pair of group and number; the
 * tests walk the canvas for these bindings, then either click through the UI system or call the
 * dispatch directly. Results are read from the click sound, the player reference, the log and
 * which panels show. Every test asserts that the run has loaded before it touches the scene.
 * Renames meant to affect the binding must come before the session starts.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"
#include "game/ui/button_click_binding.h"

namespace {

using game::buttonClickBinding;
using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;

// One bound button as found in the scene. The path is kept as text so that the button can be
// looked up afresh after clicks have changed the canvas.
struct Bound {
  std::string path;
  std::string panel;
  int group;
  int number;
};

// Walks the tree depth first and records each object that carries a binding, parents before
// children. Hidden objects are visited too, since activity is not checked.
void collect(eng::Transform& t, const std::string& path, std::vector<Bound>& out) {
  const std::string own = path + "/" + t.gameObject().name();
  if (const auto* b = t.gameObject().getComponent<buttonClickBinding>()) {
    // The panel is the path's second part: in "/Canvas/TopMenu/ScrollView" the search starts at 8
    // and finds the slash at 15, so 7 characters give "TopMenu". For a bound panel itself no slash
    // follows, and substr stops at the end of the text.
    const std::size_t panelStart = std::string("/Canvas/").size();
    out.push_back({own, own.substr(panelStart, own.find('/', panelStart) - panelStart), b->group, b->number});
  }
  for (eng::Transform* child : t.children()) collect(*child, own, out);
}

// Starts below the canvas, so the canvas itself is never recorded. Without a canvas the list is
// empty, which is why callers also check the count.
std::vector<Bound> boundButtons(GameRun& run) {
  std::vector<Bound> out;
  if (eng::SceneObject* canvas = run.find("/Canvas"))
    for (eng::Transform* panel : canvas->transform().children()) collect(*panel, "/Canvas", out);
  return out;
}

// Switches every other panel off, so that nothing from another panel can cover the button to be
// clicked. A name that matches no panel hides them all.
void showOnly(const std::string& panel) {
  for (eng::Transform* p : Main::canvas->transform().children()) p->gameObject().setActive(p->gameObject().name() == panel);
}

// Groups and buttons that make no click sound (a fresh save locks every accessory, whose buttons click).
bool silent(int group, int number) {
  if (group == 1) return number == 13 || number == 14;
  // Group 10 is the reverse of group 1: there one number clicks and the rest are silent.
  if (group == 10) return number != 1;
  return group == 3 || group == 11 || group == 13 || group == 14;
}

class ButtonDispatchTest : public ::testing::Test {
 protected:
  GameRun run;
};

// The panel counts add up to the 202, so a button added to the scene must be entered both in its
// panel's count and in the total.
TEST_F(ButtonDispatchTest, TheSchoolCanvasBinds202ButtonsOncePerPanelAndNumber) {
  ASSERT_TRUE(run.loaded());
  CanvasSession s = game_test::startCanvasSession(run);
  const std::vector<Bound> bound = boundButtons(run);
  std::map<std::string, int> perPanel;
  std::set<std::pair<int, int>> pairs;
  // The dispatch sees just the group and number, so two buttons sharing a pair could not be told
  // apart. More than one listener would make a single click act more than once.
  for (const Bound& b : bound) {
    ++perPanel[b.panel];
    EXPECT_TRUE(pairs.insert({b.group, b.number}).second) << b.path << " repeats its pair";
    EXPECT_EQ(run.find(b.path)->getComponent<eng::Button>()->onClick.listenerCount(), 1u) << b.path;
  }
  EXPECT_EQ(bound.size(), 202u);
  const std::map<std::string, int> expected = {{"TopMenu", 20 + 63}, {"SetupMenu", 41}, {"Move", 34}, {"Game", 9},
                                               {"Kakunin", 2},        {"Mission", 1},    {"SmartPhone", 4},
                                               {"Chat", 3},           {"Ghost", 3},      {"Kuji", 10},
                                               {"Talk", 12}};
  EXPECT_EQ(perPanel, expected);
  // Hidden buttons are not found, so they get no listener.
  for (const char* hidden : {"/Canvas/TopMenu/Button3", "/Canvas/Game/Button3", "/Canvas/SetupMenu/Button20"})
    EXPECT_EQ(run.find(hidden)->getComponent<buttonClickBinding>(), nullptr) << hidden;
  // Spot checks of the pairs.
  auto pairOf = [&](const std::string& path) {
    // A button without a binding yields (-1, -1), which equals none of the expected pairs. The
    // number need not match the object's name: Button2 of Kuji is 9.
    const auto* b = run.find(path)->getComponent<buttonClickBinding>();
    return b ? std::make_pair(b->group, b->number) : std::make_pair(-1, -1);
  };
  EXPECT_EQ(pairOf("/Canvas/TopMenu/ScrollView/Content/Pink/Button"), std::make_pair(8, 10));
  EXPECT_EQ(pairOf("/Canvas/TopMenu/ScrollView/Content/SkyBlue/Button"), std::make_pair(8, 15));
  EXPECT_EQ(pairOf("/Canvas/TopMenu/ScrollView/Content/JKhair/Button"), std::make_pair(8, 68));
  EXPECT_EQ(pairOf("/Canvas/Kuji/Button2"), std::make_pair(13, 9));
  EXPECT_EQ(pairOf("/Canvas/Kuji/Button3"), std::make_pair(13, 10));
  EXPECT_EQ(pairOf("/Canvas/Chat/Button (2)"), std::make_pair(10, 3));
  EXPECT_EQ(pairOf("/Canvas/Move/Button62"), std::make_pair(12, 62));
  // After the pass only the title screen shows.
  for (const char* panel : {"TopMenu", "SetupMenu", "Move", "Game", "Kakunin", "Mission", "SmartPhone", "Chat", "Ghost",
                            "Kuji", "Talk"})
    EXPECT_EQ(run.find(std::string("/Canvas/") + panel)->activeSelf(), std::string(panel) == "TopMenu") << panel;
  EXPECT_NE(s.sound, nullptr);
}

TEST_F(ButtonDispatchTest, EveryClickReachesItsButtonAndSoundsByTheRule) {
  ASSERT_TRUE(run.loaded());
  CanvasSession s = game_test::startCanvasSession(run);
  ASSERT_NE(s.sound, nullptr);
  auto* list = run.find("/Canvas/TopMenu/ScrollView")->getComponent<eng::ScrollRect>();
  int clicked = 0;
  // The list is taken once, before the first click, so panels opened or closed by later clicks do
  // not change which buttons are tried.
  for (const Bound& b : boundButtons(run)) {
    SCOPED_TRACE(b.path);
    showOnly(b.panel);
    // The setup menu's VR and HUD-layout buttons hide HUD buttons clicked later.
    run.find(b.path)->setActive(true);
    int reached = 0;
    // This listener stands beside the bound one and counts arrivals, so a click that lands is told
    // apart from one that missed, even for silent buttons.
    run.find(b.path)->getComponent<eng::Button>()->onClick.addListener([&reached] { ++reached; });
    // Silences the previous button's sound, which would otherwise pass for this one's. The layout
    // is then brought up to date because the shown panel has changed.
    s.sound->stop();
    eng::ui().updateLayout();
    eng::ui().click(b.path);
    // The long accessory list shows its lower rows only once scrolled to them.
    for (int step = 0; reached == 0 && b.group == 8 && step < 100; ++step) {
      // Scrolls 30 units and tries again until the click lands, at most 100 times, or 3000 units
      // in all. Buttons outside group 8 get a single try.
      list->scrollBy({0, 30});
      eng::ui().click(b.path);
    }
    ASSERT_EQ(reached, 1);
    ++clicked;
    EXPECT_EQ(game_test::isPlaying(s.sound, "se22"), !silent(b.group, b.number)) << b.group << "/" << b.number;
    // Far more than the search can have scrolled, so the next accessory is again looked for from
    // the start of the list.
    if (b.group == 8) list->scrollBy({0, -100000});
  }
  EXPECT_EQ(clicked, 202);
}

// The same click (2, 5) is sent before and after loadComplete is set, so the flag alone accounts
// for the difference in sound and in the player reference.
TEST_F(ButtonDispatchTest, NothingHappensBeforeLoadingIsComplete) {
  ASSERT_TRUE(run.loaded());
  CanvasSession s = game_test::startCanvasSession(run, false);
  ASSERT_NE(s.sound, nullptr);
  s.main->onButtonClick(0, 1);
  s.main->onButtonClick(2, 5);
  EXPECT_FALSE(game_test::isPlaying(s.sound, "se22"));
  EXPECT_FALSE(s.main->cc) << "the dispatch did not reach the player step";
  s.main->loadComplete = true;
  s.main->onButtonClick(2, 5);
  EXPECT_TRUE(game_test::isPlaying(s.sound, "se22"));
  EXPECT_EQ(s.main->cc.get(), s.player);
}

TEST_F(ButtonDispatchTest, CallingAnUnavailableContactOnlyClicks) {
  ASSERT_TRUE(run.loaded());
  CanvasSession s = game_test::startCanvasSession(run);
  struct Case {
    const char* what;
    void (*make)(game::Character&);
  };
  const Case cases[] = {
      {"dead", [](game::Character& c) { c.isDead = true; }},
      {"exited", [](game::Character& c) { c.isExit = true; }},
      {"frozen", [](game::Character& c) { c.isIced = true; }},
      {"petrified", [](game::Character& c) { c.isRocked = true; }},
      {"zombie", [](game::Character& c) { c.type = 50; }},
  };
  // Each case gets its own roster number, 10 to 14, so the state set for one contact cannot decide
  // the next. The number doubles as the button number within group 6.
  int no = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::Character* contact = game_test::placeBound(run, no, "Tavinel/npc", game_test::kOpenGround);
    ASSERT_NE(contact, nullptr);
    c.make(*contact);
    s.sound->stop();
    s.main->onButtonClick(6, no);
    EXPECT_TRUE(game_test::isPlaying(s.sound, "se22"));
    ++no;
  }
  // A roster number with nobody in it, or outside the roster, clicks too.
  s.sound->stop();
  s.main->onButtonClick(6, 69);
  EXPECT_TRUE(game_test::isPlaying(s.sound, "se22"));
}

TEST_F(ButtonDispatchTest, ClosingEveryWindowLeavesPauseAndThePlayScreens) {
  ASSERT_TRUE(run.loaded());
  CanvasSession s = game_test::startCanvasSession(run);
  // Opens every panel first; otherwise a panel that was already hidden would look as if it had
  // been closed.
  for (eng::Transform* p : Main::canvas->transform().children()) p->gameObject().setActive(true);
  for (bool paused : {true, false}) {
    Main::pause = paused;
    s.main->allWindowFalse();
    EXPECT_EQ(Main::pause, paused);
  }
  for (const char* closed : {"SmartPhone", "SetupMenu", "Move", "Mission", "Kakunin", "Chat", "Ghost"})
    EXPECT_FALSE(run.find(std::string("/Canvas/") + closed)->activeSelf()) << closed;
  for (const char* kept : {"TopMenu", "Game", "Talk", "Kuji"})
    EXPECT_TRUE(run.find(std::string("/Canvas/") + kept)->activeSelf()) << kept;
}

TEST_F(ButtonDispatchTest, AMissingFixedButtonIsLoggedAndSkipped) {
  ASSERT_TRUE(run.loaded());
  // The binding looks buttons up by path, so the rename has to precede the session. The count of
  // 201 then shows that the other buttons were still bound.
  run.find("/Canvas/Kuji/Button3")->setName("Button3 (removed)");
  game_test::startCanvasSession(run);
  EXPECT_TRUE(run.log.contains("button binding: no button at /Canvas/Kuji/Button3"));
  EXPECT_EQ(boundButtons(run).size(), 201u);
}

TEST_F(ButtonDispatchTest, APanelThatIsNotThereIsReported) {
  ASSERT_TRUE(run.loaded());
  game_test::startCanvasSession(run);
  Main::SetActive(Main::canvas, "NoSuchPanel", true);
  EXPECT_TRUE(run.log.contains("setActive:Notfound name=NoSuchPanel"));
  // Hidden panels are found.
  Main::SetActive(Main::canvas, "Move", true);
  EXPECT_TRUE(run.find("/Canvas/Move")->activeSelf());
  // The characters' own switch stays silent.
  run.log.clear();
  game::Character::SetActive(Main::canvas, "NoSuchPanel", true);
  game::Character::SetActive(Main::canvas, "Move", false);
  EXPECT_FALSE(run.find("/Canvas/Move")->activeSelf());
  EXPECT_TRUE(run.log.lines().empty());
}

}  // namespace

namespace {

// The timer counts as due at 0 or below and is then set to -10: -3 becomes -10, while 2 stays. The
// update is called directly with no frame between, so nothing else moves the timer.
TEST_F(ButtonDispatchTest, TheAdvertTimerIsMarkedOnlyDuringPlayWhenDue) {
  ASSERT_TRUE(run.loaded());
  Main* main = run.main();
  struct Case {
    float appTime;
    bool adOk, topMenu;
    float after;
  };
  const Case cases[] = {{0, true, false, -10}, {-3, true, false, -10}, {2, true, false, 2},
                        {0, false, false, 0},  {0, true, true, 0},     {-10, true, false, -10}};
  for (const Case& c : cases) {
    main->appTime = c.appTime;
    main->isAdOK = c.adOk;
    Main::isTopMenu = c.topMenu;
    main->AdUpdate();
    EXPECT_FLOAT_EQ(main->appTime, c.after) << c.appTime << " " << c.adOk << " " << c.topMenu;
  }
}

}  // namespace
