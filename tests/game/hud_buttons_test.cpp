// The HUD's buttons: the pausing windows they open and close, the question
// before the top menu, the bus ride and the tips.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;

// The first argument of each onButtonClick call here; the second picks the button.
constexpr int kHud = 0;

// A panel that can't be found counts as not shown, so a false result alone doesn't prove it
// exists. activeSelf reads the panel's own flag, whatever its parents' state.
bool shown(Field& f, const std::string& panel) {
  eng::SceneObject* o = f.run.scene().find("/Canvas/" + panel);
  return o && o->activeSelf();
}

TEST(HudButtons, ThePausingWindowsToggle) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  const struct {
    int button;
    const char* panel;
  } rows[] = {{4, "Mission"}, {7, "SmartPhone"}, {10, "Move"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.panel);
    // The click toggles, so a window or pause left over from the previous row would turn this
    // opening click into a closing one.
    Main::pause = false;
    f.m->allWindowFalse();
    f.m->onButtonClick(kHud, r.button);
    EXPECT_TRUE(Main::pause);
    EXPECT_TRUE(shown(f, r.panel));
    // Any of the three closes whatever is open.
    for (const auto& other : rows) {
      // Each pair starts from a closed screen, so a pair that fails doesn't upset the next one.
      Main::pause = false;
      f.m->allWindowFalse();
      f.m->onButtonClick(kHud, r.button);
      ASSERT_TRUE(Main::pause);
      f.m->onButtonClick(kHud, other.button);
      EXPECT_FALSE(Main::pause) << other.button;
      EXPECT_FALSE(shown(f, r.panel)) << other.button;
      // The second button only closes: after 4 and then 7, Mission is gone and SmartPhone has not
      // opened in its place. When both buttons are the same, this is the plain toggle.
      EXPECT_FALSE(shown(f, other.panel)) << other.button;
    }
  }
}

TEST(HudButtons, BackToTheTopMenuAsksFirst) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  for (bool english : {true, false}) {
    Main::English = english;
    Main::pause = false;
    // Zeroed on each pass, so the 1 expected below can only come from this click.
    f.m->KakuninMode = 0;
    f.m->onButtonClick(kHud, 2);
    EXPECT_TRUE(shown(f, "Kakunin"));
    EXPECT_TRUE(Main::pause);
    EXPECT_EQ(f.m->KakuninMode, 1);
    auto* text = game::componentAt<eng::Text>(f.run.scene().find("/Canvas/Kakunin/Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, english ? "Are you sure?\ngo back to TopMenu?" : "要返回菜单吗?");
  }
}

TEST(HudButtons, RideTheBusStandsBothRidersOnItsFloor) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  Character* friendNo3 = walkers::place(f.run, 3, walkers::kField + eng::Vector3{3, 0, 0});
  ASSERT_NE(friendNo3, nullptr);
  eng::SceneObject* bus = f.run.scene().find("/bus");
  ASSERT_NE(bus, nullptr);
  Main::pause = false;
  f.m->onButtonClick(kHud, 5);
  for (Character* c : {f.player, friendNo3}) {
    EXPECT_TRUE(c->isBus) << c->no;
    EXPECT_EQ(c->busName, "bus") << c->no;
    ASSERT_NE(c->transform().parent(), nullptr);
    EXPECT_EQ(c->transform().parent()->gameObject().name(), "bus");
    // Local to the bus, which is the parent by now, so the height holds wherever the bus stands.
    EXPECT_NEAR(c->transform().localPosition().y, 0.28f, 1e-4f);
  }
  EXPECT_EQ(friendNo3->state, static_cast<int>(Character::st::mobile));
  EXPECT_FLOAT_EQ(friendNo3->rideRangeZ, 5);
  EXPECT_FALSE(Main::pause);
  // A second of simulation gives the player time to fall if nothing carries it. The check is then
  // made in world space, with a looser margin than the 0.28 above.
  f.run.runSeconds(1);
  EXPECT_GT(f.player->transform().position().y, bus->transform().position().y + 0.1f) << "held by the floor";
}

TEST(HudButtons, WithRosterThreeDeadThePlayerRidesAlone) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  Character* friendNo3 = walkers::place(f.run, 3, walkers::kField + eng::Vector3{3, 0, 0});
  ASSERT_NE(friendNo3, nullptr);
  friendNo3->isDead = true;
  // Read after isDead is set, so the comparison below covers the click alone.
  const int before = friendNo3->state;
  f.m->onButtonClick(kHud, 5);
  EXPECT_TRUE(f.player->isBus);
  EXPECT_FALSE(friendNo3->isBus);
  EXPECT_EQ(friendNo3->state, before);
}

TEST(HudButtons, TipsComeFromThePlatformAndLanguageTable) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  // Each list holds one entry bearing its own name, so the HUD line tells which list was used,
  // however an entry is picked.
  f.m->help = {"help"};
  f.m->helpE = {"helpE"};
  f.m->HelpSpa = {"HelpSpa"};
  f.m->help_iOS = {"help_iOS"};
  f.m->helpE_iOS = {"helpE_iOS"};
  f.m->HelpSpa_iOS = {"HelpSpa_iOS"};
  const struct {
    bool iOS, english, spanish;
    const char* tip;
  } rows[] = {{false, false, false, "help"},    {false, true, false, "helpE"},        {false, true, true, "HelpSpa"},
              {true, false, false, "help_iOS"}, {true, true, false, "helpE_iOS"}, {true, true, true, "HelpSpa_iOS"}};
  for (const auto& r : rows) {
    Main::iOS = r.iOS;
    Main::English = r.english;
    Main::Spanish = r.spanish;
    // Set before the click, so that a tip which cleared the pause would show.
    Main::pause = true;
    f.m->onButtonClick(kHud, 6);
    EXPECT_EQ(f.hud(), r.tip);
    EXPECT_TRUE(Main::pause) << "the tip leaves the pause alone";
  }
  // The flag is static and the last row leaves it true; later tests would otherwise start with it
  // on.
  Main::Spanish = false;
}

}  // namespace
