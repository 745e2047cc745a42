// State bad: the bad boy told off the motorbike by the player, the bad girls
// at their hangouts, the motorbike taken and given back in the riders'
// record; and the basement routine of a captive and of the player.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/walkers.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::CharacterType;
using game::Main;
using game_test::GameRun;
using st = Character::st;

// Puts delinquents near their hangouts, starts state bad through goBad and runs frames until they
// ride, speak or sit. Possession of a vehicle is recorded in three places that have to agree:
// isMobile and mobileNo on the rider, the rider's number or -1 in the manager's mobiles, and the
// parent of the vehicle's transform. Slot 6 is the motorbike and slot 1 the scooter. The ride test
// checks all three when the bike is taken and again when it is given back. The last test covers
// the basement state, once for the player and once for a captive.
int of(CharacterType kind) { return static_cast<int>(kind); }

// Returns null if the Main2 object, its component or the index is missing, so that callers can
// stop with an ASSERT instead of reading past the list.
SceneObject* wayPoint(GameRun& run, std::size_t i) {
  SceneObject* o = run.find("/Main2");
  auto* pools = o ? o->getComponent<game::Main2>() : nullptr;
  return pools && i < pools->wayPoints.size() ? pools->wayPoints[i].get() : nullptr;
}

// A character without an animator also gives false, so a test expecting true covers both the
// animator and the flag.
bool animBool(const Character& c, const char* name) {
  eng::Animator* a = game::animatorOf(c);
  return a && a->getBool(name);
}

// The state has to be set first, because newGoal starts the routine that belongs to the current
// state.
void goBad(Character& c) {
  c.state = static_cast<int>(st::bad);
  c.newGoal();
}

// Seated exactly on the way point, in state bad, its routine over.
void expectSeatedAt(GameRun& run, Character& c, std::size_t spot) {
  SceneObject* point = wayPoint(run, spot);
  // An ASSERT here leaves only this helper; the calling test is marked as failed but goes on after
  // the call.
  ASSERT_TRUE(point);
  ASSERT_TRUE(run.runUntil([&] { return c.isSitdown; }, 40)) << "seated at way point " << spot;
  EXPECT_LT(Vector3::distance(c.transform().position(), point->transform().position()), 1e-3f);
  EXPECT_TRUE(animBool(c, "SitDown3"));
  EXPECT_EQ(c.state, static_cast<int>(st::bad));
}

TEST(Delinquents, TheBadBoyFindsThePlayerOnTheMotorbike) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player && s.player->mobiles.size() > 6 && s.player->mobiles[6]);
  SceneObject* hangout = wayPoint(run, 7);
  ASSERT_TRUE(hangout);
  const Vector3 near = hangout->transform().position() + Vector3(3, 0, 0);
  // The boy starts 3 units from the way point and the player 2 units beyond him, so they meet
  // before he sits down.
  s.player->transform().setPosition(near + Vector3(2, 0, 0));
  SceneObject* bike = s.player->mobiles[6].get();
  // The ride is set up by hand: the bike hangs on the player and the player's own flags name slot
  // 6, while the manager's record is left alone.
  bike->transform().setParent(&s.player->transform());
  bike->transform().setLocalPosition({0, 0, 0});
  s.player->isMobile = true;
  s.player->mobileNo = 6;
  Character* boy = walkers::place(run, 61, near, of(CharacterType::badBoy), 1);
  ASSERT_TRUE(boy);
  goBad(*boy);
  EXPECT_TRUE(run.log.contains("#61 bad State Start"));
  ASSERT_TRUE(run.runUntil([&] { return combat_scene::balloon(*boy) == "Get Off!"; }, 20));
  EXPECT_FALSE(boy->isMobile);
  // The boy must not have claimed the bike in passing, so the slot still reads -1.
  EXPECT_EQ(s.main->mobiles[6], -1);
  EXPECT_EQ(bike->transform().parent(), &s.player->transform()) << "the player keeps it";
  expectSeatedAt(run, *boy, 7);
}

TEST(Delinquents, TheBadGirlsSitAtTheirSpotsByModel) {
  struct Row {
    int no;
    int model;
    std::size_t spot;
  };
  // The model picks the spot: 0 leads to way point 17 and 1 to way point 18. Each girl gets a
  // fresh run, so the first cannot affect the second.
  for (const Row& row : {Row{63, 0, 17}, Row{62, 1, 18}}) {
    SCOPED_TRACE(row.no);
    GameRun run;
    combat_scene::Scene s = combat_scene::start(run);
    ASSERT_TRUE(s.player && s.player->mobiles.size() > 1 && s.player->mobiles[1]);
    SceneObject* hangout = wayPoint(run, row.spot);
    ASSERT_TRUE(hangout);
    const Vector3 near = hangout->transform().position() + Vector3(2, 0, 1);
    // Number 63 first goes for the scooter; the player rides it, so she walks.
    s.player->transform().setPosition(near + Vector3(1.5f, 0, 0));
    s.player->mobiles[1]->transform().setParent(&s.player->transform());
    s.player->mobiles[1]->transform().setLocalPosition({0, 0, 0});
    s.player->isMobile = true;
    s.player->mobileNo = 1;
    Character* girl = walkers::place(run, row.no, near, of(CharacterType::badGirl), 0);
    ASSERT_TRUE(girl);
    // Set before goBad, so that the routine already finds the right model when it starts.
    girl->model = row.model;
    goBad(*girl);
    expectSeatedAt(run, *girl, row.spot);
  }
}

TEST(Delinquents, TheMotorbikeIsTakenAndGivenBack) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player && s.player->mobiles.size() > 6 && s.player->mobiles[6]);
  SceneObject* hangout = wayPoint(run, 7);
  ASSERT_TRUE(hangout);
  const Vector3 beside = hangout->transform().position() + Vector3(-2, 0, -2);
  SceneObject* bike = s.player->mobiles[6].get();
  // One unit from the boy and belonging to nobody, so he can take it instead of sending a rider
  // off.
  bike->transform().setPosition(beside + Vector3(1, 0, 0));
  Character* boy = walkers::place(run, 61, beside, of(CharacterType::badBoy), 1);
  ASSERT_TRUE(boy);
  goBad(*boy);
  ASSERT_TRUE(run.runUntil([&] { return boy->isMobile; }, 20));
  EXPECT_EQ(boy->mobileNo, 6);
  EXPECT_EQ(s.main->mobiles[6], 61);
  EXPECT_EQ(bike->transform().parent(), &boy->transform());
  ASSERT_TRUE(boy->BikeZenrin && boy->BikeKourin);
  EXPECT_EQ(boy->BikeZenrin->name(), "FrontWheel");
  EXPECT_EQ(boy->BikeKourin->name(), "BackWheel");
  // The bike's own controller is switched off when it is taken, and it has to be off still after
  // the bike is given back.
  auto* controller = bike->getComponent<eng::CharacterController>();
  ASSERT_TRUE(controller);
  EXPECT_FALSE(controller->enabled());
  EXPECT_TRUE(animBool(*boy, "SitDown"));

  // The ride ends by itself. Afterwards the manager's slot, the rider's number and the transform's
  // parent must all have let go.
  ASSERT_TRUE(run.runUntil([&] { return !boy->isMobile; }, 120));
  EXPECT_EQ(s.main->mobiles[6], -1);
  EXPECT_EQ(boy->mobileNo, -1);
  EXPECT_NE(bike->transform().parent(), &boy->transform());
  EXPECT_FALSE(controller->enabled()) << "its collider stays off";
}

TEST(Delinquents, TheBasementRoutine) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  Main::Auto = false;
  // Finished without a frame being run: starting a routine carries out its first stretch at once,
  // and here there is nothing after it.
  eng::Routine own = s.player->startRoutine(s.player->stateBasement());
  EXPECT_TRUE(own.finished()) << "the player without autopilot: at once";
  EXPECT_EQ(combat_scene::balloon(*s.player), "");

  Character* captive = walkers::place(run, 10, walkers::kField + Vector3(5, 0, 0));
  ASSERT_TRUE(captive);
  captive->state = static_cast<int>(st::basement);
  captive->newGoal();
  run.runFrames(2);
  EXPECT_EQ(combat_scene::balloon(*captive), "help me");
  EXPECT_GE(captive->speed, 0.4f);
  EXPECT_LE(captive->speed, 1.3f);
  // The captive's goal stays within 2 units of the place where it was put; the extra 0.01 allows
  // for rounding.
  EXPECT_LE(Vector3::distance(captive->goalPos, walkers::kField + Vector3(5, 0, 0)), 2.01f);
  EXPECT_TRUE(captive->routine.alive());
}

}  // namespace
