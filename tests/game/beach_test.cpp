// A day at the beach: the swimwear, the activity drawn each cycle, the lover
// on the beach, the search for a place of the beach's pool, lying on a lounge
// chair, and the walk back from off the beach.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/activities/beach_day.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::BeachActivity;
using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::near;
using st = Character::st;

// Character::state is a plain int, so the enum has to be converted for goals and comparisons.
int of(st s) { return static_cast<int>(s); }

const eng::Vector3 kBeach{0, 0, -192};

TEST(Beach, SwimwearByKindSexBodyAndDraw) {
  struct Row {
    const char* who;
    int kind, sex, model;
    std::vector<int> draws;  // every one taken, in order
    int costume;
  };
  // For a girl of another body model the first draw decides: 3999 gives costume 3 at once, while
  // 4000 and above ask for a second draw that picks 32, 33 or 35. The other kinds take no draw at
  // all.
  const Row rows[] = {
      {"a boy", 0, 1, 0, {}, 1},
      {"a girl of body model 1", 0, 0, 1, {}, 32},
      {"another girl, roll 3999", 0, 0, 0, {3999}, 3},
      {"another girl, roll 4000, first pick", 0, 0, 0, {4000, 0}, 32},
      {"another girl, second pick", 0, 0, 0, {9999, 1}, 33},
      {"another girl, third pick", 0, 0, 0, {4000, 2}, 35},
      {"a male teacher", 1, 1, 0, {}, 1},
      {"a female teacher", 1, 0, 1, {}, 34},
      {"the nurse", 4, 0, 0, {}, 34},
      {"a guard", 45, 1, 0, {}, 7},
      {"a crowd girl", 40, 0, 0, {}, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.who);
    std::size_t taken = 0;
    // The scripted draws replace chance. The 7 handed in is the costume already worn, which the
    // guard and the crowd girl get back unchanged. A draw beyond the script yields -1.
    const int costume = game::swimwearFor(row.kind, row.sex, row.model, 7, [&](int, int) {
      return taken < row.draws.size() ? row.draws[taken++] : -1;
    });
    EXPECT_EQ(costume, row.costume);
    // Shows that each scripted draw was really asked for, so the costume was not reached by a
    // shorter way.
    EXPECT_EQ(taken, row.draws.size());
  }
}

TEST(Beach, TheActivityOfACycleByItsDraw) {
  struct Row {
    int draw;
    bool student, loverOnBeach;
    BeachActivity activity;
  };
  // A lover on the beach is looked at first and wins up to 3499. Otherwise the draw falls into
  // bands: standing below 1000, seiza from 1000, bath from 1500, lying from 2000, strolling from
  // 3000 and, for students, the search for a place from 9000. Someone who is not a student strolls
  // there instead.
  const Row rows[] = {
      {0, true, true, BeachActivity::joinLover},
      {3499, false, true, BeachActivity::joinLover},
      {3500, true, true, BeachActivity::stroll},
      {999, true, false, BeachActivity::stand},
      {1000, true, false, BeachActivity::seiza},
      {1500, true, false, BeachActivity::bath},
      {2000, true, false, BeachActivity::sleepPose},
      {2999, true, false, BeachActivity::sleepFlag},
      {3000, true, false, BeachActivity::stroll},
      {8999, true, false, BeachActivity::stroll},
      {9000, true, false, BeachActivity::seekPlace},
      {9999, false, false, BeachActivity::stroll},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.draw);
    EXPECT_EQ(game::beachActivityFor(row.draw, row.student, row.loverOnBeach), row.activity);
  }
}

TEST(Beach, ALoverCountsOnTheBeachOnlyWhenThereInPerson) {
  GameRun run;
  walkers::startUp(run);
  Character* onBeach = walkers::place(run, 20, kBeach);
  Character* inTown = walkers::place(run, 21, walkers::kField);
  ASSERT_TRUE(onBeach && inTown);
  // With 30 entries, 25 is a valid index without a person, while 500 and -1 lie outside the list.
  // Each of these must give false without reading a character.
  Main::ch.resize(30);
  Main::chcc.resize(30);
  EXPECT_TRUE(game::loverOnTheBeach(20));
  EXPECT_FALSE(game::loverOnTheBeach(21));
  EXPECT_FALSE(game::loverOnTheBeach(25));  // an empty entry
  EXPECT_FALSE(game::loverOnTheBeach(500));
  EXPECT_FALSE(game::loverOnTheBeach(-1));
}

// Access to the beach's places. SeaChairsOwn holds the owner's number for each place, or -1 when
// it is free. pools is null without a Main2, so it must be asserted before takeAllBut, which does
// not check it.
struct BeachPlaces {
  explicit BeachPlaces(GameRun& run) {
    eng::SceneObject* o = run.find("/Main2");
    pools = o ? o->getComponent<game::Main2>() : nullptr;
    // Nobody gives a place back while the test holds it.
    if (pools) pools->setEnabled(false);
  }
  // Gives every place but one to number 0. With -1 no index matches, so all of them are taken.
  void takeAllBut(int free) {
    for (std::size_t j = 0; j < pools->SeaChairsOwn.size(); ++j)
      pools->SeaChairsOwn[j] = static_cast<int>(j) == free ? -1 : 0;
  }
  game::Main2* pools = nullptr;
};

TEST(Beach, ThePlaceSearchEndsAtOnceWhenAllTenAreTakenAndAfterTheHundredthFailedDraw) {
  GameRun run;
  walkers::startUp(run);
  BeachPlaces places(run);
  ASSERT_NE(places.pools, nullptr);
  // The test writes to places 10 and 11, so the list must reach at least that far.
  ASSERT_GE(places.pools->SeaChairs.size(), 12u);
  Character* c = walkers::place(run, 20, kBeach);
  ASSERT_NE(c, nullptr);

  // Places 10 and 11 are free but not the search's: it ends in the same frame.
  places.takeAllBut(-1);
  places.pools->SeaChairsOwn[10] = places.pools->SeaChairsOwn[11] = -1;
  // Starts at a value that is neither free nor expected, so the -1 below must have been written by
  // the search.
  int claimed = 5;
  // A routine runs up to its first pause when it is started, so a search that finds nothing free
  // is finished before a single frame has passed.
  eng::Routine search = c->startRoutine(game::seekBeachPlace(c, &claimed));
  EXPECT_TRUE(search.finished());
  EXPECT_EQ(claimed, -1);

  // A place free when the search begins and taken at once: every draw fails.
  places.takeAllBut(4);
  search = c->startRoutine(game::seekBeachPlace(c, &claimed));
  // The opening check has already seen place 4 free and let the search begin. Taking the place
  // now, before a frame passes, leaves nothing for the draws to find.
  places.pools->SeaChairsOwn[4] = 0;
  // One draw is made per frame: after 99 the search still runs, and the hundredth ends it with no
  // place claimed.
  run.runFrames(99);
  EXPECT_TRUE(search.alive());
  run.runFrames(1);
  EXPECT_TRUE(search.finished());
  EXPECT_EQ(claimed, -1);
}

TEST(Beach, AStudentTakesTheOneFreeLoungeChairAndLiesOnIt) {
  GameRun run;
  walkers::startUp(run);
  Main::speed4 = 10;
  BeachPlaces places(run);
  ASSERT_NE(places.pools, nullptr);
  // With a single free place the search can end nowhere but on chair 0, so the pose can be checked
  // against that chair.
  places.takeAllBut(0);
  eng::SceneObject* chair = places.pools->SeaChairs[0].get();
  ASSERT_TRUE(chair && chair->name() == "loungeChair");
  Character* c = walkers::place(run, 20, kBeach, 0, 0);
  ASSERT_NE(c, nullptr);
  walkers::cameraNear(*c);
  c->newGoal0(of(st::sea), nullptr);
  // The wait is long because the search is just one of the activities drawn each cycle, and a
  // search may also give up before it hits the free chair.
  ASSERT_TRUE(run.runUntil([&] { return places.pools->SeaChairsOwn[0] == c->no; }, 200));
  const eng::Transform& at = chair->transform();
  EXPECT_TRUE(near(c->transform().position(), at.position() + eng::Vector3{0, 0.29f, 0}));
  // The sleeper lies turned by 180 degrees from the chair's own heading, tipped back by 8 or 11
  // degrees; either angle is accepted.
  const eng::Quaternion turned = at.rotation() * eng::Quaternion::euler(0, 180, 0);
  const eng::Quaternion lying = c->transform().rotation();
  EXPECT_TRUE(lying == turned * eng::Quaternion::euler(8, 0, 0) || lying == turned * eng::Quaternion::euler(11, 0, 0));
  EXPECT_TRUE(c->isSitdown);
  EXPECT_TRUE(c->wait);
  EXPECT_EQ(c->state, of(st::sea));
}

TEST(Beach, SwimwearOnTheBeachAndTheWalkBackFromOffIt) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main::speed4 = 10;
  Character* girl = walkers::place(run, 20, kBeach + eng::Vector3{2, 0, 4}, 0, 0);
  Character* guard = walkers::place(run, 66, kBeach + eng::Vector3{-2, 0, 4}, 45, 1);
  ASSERT_TRUE(girl && guard);
  // Both start in costume 0, so any other number afterwards is a change made on the beach.
  girl->cosNo = 0;
  guard->cosNo = 0;
  school_class::BalloonLog balloons;
  for (Character* c : {girl, guard}) c->newGoal0(of(st::sea), nullptr);
  ASSERT_TRUE(run.runUntil(
      [&] {
        // Balloons are sampled inside the wait because their text does not last; looking once at
        // the end could miss it.
        balloons.sample({girl, guard});
        return girl->cosNo != 0;
      },
      30));
  // The four costumes that the swimwear table allows a girl student; which one she gets depends on
  // her body model and the draws.
  EXPECT_TRUE(girl->cosNo == 3 || girl->cosNo == 32 || girl->cosNo == 33 || girl->cosNo == 35) << girl->cosNo;
  EXPECT_TRUE(balloons.said(girl->no, "I changed to swimware"));
  // Two more seconds give the guard time to change as well, so that his unchanged costume means
  // something.
  run.runSeconds(2);
  EXPECT_EQ(guard->cosNo, 0);
  EXPECT_FALSE(balloons.said(guard->no, "I changed to swimware"));

  // Put off the beach during a rest, each walks back to the beach spot.
  for (Character* c : {girl, guard}) {
    SCOPED_TRACE(c->no);
    // wait marks a rest. Moving them then avoids a clash with a walk in progress, which would set
    // the position itself.
    ASSERT_TRUE(run.runUntil([&] { return c->wait; }, 120));
    // Puts them 17 m from the beach spot at z -192. Nothing new is ordered, so the beach routine
    // has to notice this by itself and walk back.
    c->transform().setPosition({0, 0, -175});
    EXPECT_TRUE(run.runUntil(
        [&] { return eng::Vector3::distance(c->transform().position(), kBeach) < 1.0f; }, 120));
    EXPECT_EQ(c->state, of(st::sea));
  }
}

}  // namespace
