// The warp, time and weather menu: every place it sends the player to, the
// clock and phase buttons, the sun shower and the blizzard, and a warp that
// ends the card game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/world/trump.h"

namespace {

using game::Character;
using game::Main;
using reaction_scene::Field;

// Presses the panel's buttons through Main::onButtonClick and reads back the player's position,
// the clock and day, the weather, a pursuer and the card game. Each test opens the panel with
// openMenu, then presses a button with this constant as the first argument. The buttons that close
// the panel must also lift Main::pause, while the hour buttons leave both as they are.
// Destinations are read from the loaded scene, so moving a spot there does not break the test.
constexpr int kWarp = 12;

// A missing panel also reads as closed, so a false proves something only after openMenu has seen
// the panel open.
bool menuOpen(Field& f) {
  const eng::SceneObject* panel = f.run.scene().findAnyPath("/Canvas/Move");
  return panel && panel->activeSelf();
}

void openMenu(Field& f) {
  // Pause and windows are reset first, so the press starts from play even when an earlier step
  // left the panel open. A failed ASSERT below returns from this helper only; the calling test
  // goes on.
  Main::pause = false;
  f.m->allWindowFalse();
  f.m->onButtonClick(0, 10);
  ASSERT_TRUE(menuOpen(f));
  ASSERT_TRUE(Main::pause);
}

// A gtest ASSERT cannot be used in a function that returns a value, so a missing spot or an index
// past the end is recorded as a failure and the origin stands in for it.
eng::Vector3 wayPoint(Field& f, std::size_t i) {
  const auto* pools = game::componentAt<game::Main2>(f.run.find("/Main2"));
  const eng::SceneObject* spot = pools && i < pools->wayPoints.size() ? pools->wayPoints[i].get() : nullptr;
  EXPECT_NE(spot, nullptr) << "way point " << i;
  return spot ? spot->transform().position() : eng::Vector3{};
}

// Takes a full path or a bare name such as "liftStart". A missing object fails the test, and the
// origin is returned to let the loop continue.
eng::Vector3 at(Field& f, const std::string& pathOrName) {
  const eng::SceneObject* o = f.run.scene().find(pathOrName);
  EXPECT_NE(o, nullptr) << pathOrName;
  return o ? o->transform().position() : eng::Vector3{};
}

TEST(WarpMenu, EveryPlaceTakesThePlayerThere) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  const struct {
    int button;
    const char* place;  // a path or name; empty: way point `wayPoint`
    std::size_t wayPoint;
  } places[] = {
      {3, "/WayPoint/way", 0},       {4, "/WayPoint/way2", 0},    {5, "/WayPoint/pool", 0},
      {22, "/School/shop2", 0},      {24, "/WayPoint/SpawnP", 0}, {27, "/WayPoint/home", 0},
      {32, "/WayPoint/game", 0},     {33, "/WayPoint/karate", 0}, {34, "/WayPoint/dress", 0},
      {35, "/WayPoint/teachers", 0}, {41, "/WayPoint/Gym1", 0},   {47, "/WayPoint/Cafe", 0},
      {48, "/WayPoint/nurse4", 0},   {50, "", 3},                 {51, "liftStart", 0},
      {56, "/WayPoint/Playground", 0}, {58, "", 0},               {60, "", 4},
      {61, "", 13},                  {62, "", 14},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.button);
    // An empty place selects the way point instead: button 60 leads to wayPoints[4]. Buttons 50
    // and 58 use the same list, at 3 and 0.
    const eng::Vector3 target = *p.place ? at(f, p.place) : wayPoint(f, p.wayPoint);
    // Back to the same start each time, so that standing at the previous destination cannot pass
    // for a warp.
    f.putPlayer({0, 0, 0});
    openMenu(f);
    f.m->onButtonClick(kWarp, p.button);
    EXPECT_FALSE(Main::pause);
    EXPECT_FALSE(menuOpen(f));
    // Checked some frames later, so a warp that the following steps undo would fail. The half unit
    // leaves room for the player to settle.
    f.run.runFrames(3);
    EXPECT_LT(eng::Vector3::distance(f.player->transform().position(), target), 0.5f)
        << game::positionText(f.player->transform().position()) << " for " << game::positionText(target);
  }
}

TEST(WarpMenu, MySeatIsOneUnitBehindTheDeskAndStandsThePlayerUp) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  f.m->placeStudentChair(2);
  const eng::SceneObject* desk = f.m->getMyDesk(2);
  ASSERT_NE(desk, nullptr);
  eng::Animator* animator = game::animatorOf(*f.player);
  ASSERT_NE(animator, nullptr);
  // Both poses are switched on beforehand; otherwise the later checks for false would pass without
  // the button doing anything.
  animator->setBool("SitDown", true);
  animator->setBool("Sleep", true);
  openMenu(f);
  f.m->onButtonClick(kWarp, 2);
  // A desk at (4, 0, 6) facing +z would give (4, 0, 5). No frame runs after the press, which is
  // why the tolerance can be this tight.
  const eng::Vector3 expected = desk->transform().position() - desk->transform().forward();
  EXPECT_LT(eng::Vector3::distance(f.player->transform().position(), expected), 1e-3f);
  EXPECT_FALSE(animator->getBool("SitDown"));
  EXPECT_FALSE(animator->getBool("Sleep"));
  EXPECT_FALSE(Main::pause);
}

TEST(WarpMenu, AMissingPlaceMovesNobodyButClosesThePanel) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  eng::SceneObject* pool = f.run.find("/WayPoint/pool");
  ASSERT_NE(pool, nullptr);
  f.run.scene().destroy(pool);
  // The destruction is carried out with the frame, so the spot is really gone before the button
  // looks for it.
  f.run.runFrames(1);
  f.putPlayer({0, 0, 0});
  const eng::Vector3 before = f.player->transform().position();
  // Two presses against one expected log line: the missing place is reported once, while the panel
  // closes each time.
  for (int press = 0; press < 2; ++press) {
    openMenu(f);
    f.m->onButtonClick(kWarp, 5);
    EXPECT_FALSE(Main::pause);
    EXPECT_FALSE(menuOpen(f));
    EXPECT_LT(eng::Vector3::distance(f.player->transform().position(), before), 1e-3f);
  }
  EXPECT_EQ(f.run.log.count("warp menu: no /WayPoint/pool; nobody moves"), 1);
}

TEST(WarpMenu, TheClockAndPhaseButtons) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  openMenu(f);
  // One hour is 3600, so 36000 becomes 39600.
  m.datetime = 36000;
  m.onButtonClick(kWarp, 16);
  EXPECT_FLOAT_EQ(m.datetime, 39600);
  EXPECT_TRUE(menuOpen(f)) << "the hour buttons keep the panel open";
  EXPECT_TRUE(Main::pause);
  // An hour back from 1800 would be -1800; the clock stops at 0 and the day does not change
  // backwards.
  m.datetime = 1800;
  m.onButtonClick(kWarp, 49);
  EXPECT_FLOAT_EQ(m.datetime, 0) << "not back into the day before";
  EXPECT_TRUE(menuOpen(f));

  // The start days lie on both sides of 5, so the button sets the day and does not merely advance
  // it: from 6 it goes back.
  for (int startDay : {0, 3, 6}) {
    m.day = startDay;
    openMenu(f);
    m.onButtonClick(kWarp, 59);
    EXPECT_EQ(m.day, 5) << startDay;
    EXPECT_FALSE(menuOpen(f));
    EXPECT_FALSE(Main::pause);
  }

  // Opened again because the last button closed it. The panel that survives the unknown button is
  // then closed by button 18.
  openMenu(f);
  m.onButtonClick(kWarp, 70);  // no handler: only the click
  EXPECT_TRUE(menuOpen(f));
  m.onButtonClick(kWarp, 18);
  EXPECT_FALSE(menuOpen(f));
  EXPECT_FALSE(Main::pause);
}

TEST(WarpMenu, NextDayReleasesThePursuers) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  Character& pursuer = f.put(0, {5, 0, 0}, 1);
  // The chase is set up by hand in all the fields that the button must clear or change: state,
  // murderNo and the player's nowMurder.
  pursuer.state = static_cast<int>(Character::st::gotoCapture);
  pursuer.murderNo = 2;
  pursuer.goalNo = 2;
  f.player->nowMurder = true;
  m.day = 1;
  m.datetime = 50000;
  openMenu(f);
  m.onButtonClick(kWarp, 19);
  EXPECT_EQ(m.day, 2);
  // The day goes from 1 to 2 and the clock must have gone back. The exact morning time is left
  // open.
  EXPECT_LT(m.datetime, 50000);
  EXPECT_NE(pursuer.state, static_cast<int>(Character::st::gotoCapture));
  EXPECT_EQ(pursuer.murderNo, -1);
  EXPECT_FALSE(f.player->nowMurder);
  EXPECT_FALSE(menuOpen(f));
}

bool playing(const eng::ObjectRef& o) {
  const auto* particles = game::componentAt<eng::ParticleSystem>(o);
  return particles && particles->isPlaying();
}

TEST(WarpMenu, TheSunShowerAndTheBlizzard) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  const struct {
    int button;
    int whetherBefore, whether;
    float snowAfter;
    const char *effect, *inner, *outer;
  } rows[] = {
      {55, 1, 0, 0, "Rain Storm Parent Mobile", "RainInner", "RainOuter"},  // rain in dry weather
      {57, 0, 1, 0.3f, "Snow Blizzard Parent Mobile", "SnowInner", "SnowOuter"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.effect);
    // Each row starts from the opposite value, so the change is visible. Snow starts at 0.3 both
    // times: the shower takes it to 0, the blizzard keeps it.
    m.whether = r.whetherBefore;
    m.setSnow(0.3f);
    openMenu(f);
    m.onButtonClick(kWarp, r.button);
    EXPECT_EQ(m.whether, r.whether);
    EXPECT_FLOAT_EQ(m.snowAmount, r.snowAfter);
    ASSERT_TRUE(m.whether1);
    EXPECT_EQ(m.whether1->name(), r.effect);
    // The effect hangs on the player and so moves along with it.
    EXPECT_EQ(m.whether1->transform().parent(), &f.player->transform());
    ASSERT_TRUE(Main::RainInner && Main::RainOuter);
    // RainInner and RainOuter are shared by both kinds of weather: after the blizzard button they
    // refer to the snow's emitters.
    EXPECT_EQ(Main::RainInner->name(), r.inner);
    EXPECT_EQ(Main::RainOuter->name(), r.outer);
    EXPECT_TRUE(playing(Main::RainInner));
    EXPECT_TRUE(playing(Main::RainOuter));
    EXPECT_FALSE(menuOpen(f));
    EXPECT_FALSE(Main::pause);
  }
  // The sun shower took the snow away; the blizzard's snow settles again.
  m.setSnow(0);
  // The blizzard is the last row and is still on here, so the order of the rows matters. From 0,
  // its snowfall alone must bring the amount above 0.02.
  f.run.runSeconds(4.5);
  EXPECT_GT(m.snowAmount, 0.02f);
}

TEST(WarpMenu, AWarpDuringTheCardGameEndsIt) {
  Field f(3);
  ASSERT_TRUE(f.ready());
  f.putPlayer({0, 0, 0});
  f.player->transform().setRotation(eng::Quaternion::identity());
  // Three others stand side by side at x 1, 2 and 3, two units ahead of the player, who faces +z.
  for (int i = 0; i < 3; ++i) f.put(i, {1.0f + static_cast<float>(i), 0, 2});
  auto* table = f.m->gameObject().getComponent<game::trump>();
  ASSERT_NE(table, nullptr);
  f.m->trumpGame = table;  // bound when play starts
  table->initGame();
  // The warp must interrupt a game that is under way, so the test waits for state 2 or beyond
  // before it opens the menu.
  ASSERT_TRUE(f.run.runUntil([&] { return table->state >= 2; }, 60));
  ASSERT_EQ(f.m->MiniGameMode, 1);
  openMenu(f);
  f.m->onButtonClick(kWarp, 24);
  // Checked straight after the press with no frame between: the warp itself resets both the mode
  // and the table, and still moves the player.
  EXPECT_EQ(f.m->MiniGameMode, 0);
  EXPECT_EQ(table->state, 0);
  EXPECT_LT(eng::Vector3::distance(f.player->transform().position(), at(f, "/WayPoint/SpawnP")), 0.5f);
}

}  // namespace
