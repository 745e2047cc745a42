// Free time in the council room and the library: the walk there, the turns
// of strolls and seats on the room's chairs, the library's leave roll and
// the library member's post at the librarian's place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/activities/council_library.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::ChairRoom;
using game::Main;
using game::Main2;
using game::RoomTurn;
using game_test::GameRun;
using school_class::near;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

Main2* pools(GameRun& run) { return run.find("/Main2")->getComponent<Main2>(); }

// The walk's end is put onto the walkable surface: the same spot seen from above.
bool sameSpot(const eng::Vector3& a, const eng::Vector3& b) {
  return near({a.x, 0, a.z}, {b.x, 0, b.z}) && std::fabs(a.y - b.y) < 0.2f;
}

eng::SceneObject* wayPoint(GameRun& run, std::size_t n) { return pools(run)->wayPoints.at(n).get(); }

TEST(CouncilLibrary, EachTurnFromItsRolls) {
  struct Case {
    const char* what;
    ChairRoom room;
    std::vector<int> rolls;
    RoomTurn turn;
  };
  const Case cases[] = {
      {"the library's leave roll at its top", ChairRoom::library, {499}, RoomTurn::leave},
      {"the library's leave roll at its bottom", ChairRoom::library, {0}, RoomTurn::leave},
      {"a library chair", ChairRoom::library, {500, 8000}, RoomTurn::lookForChair},
      {"a library stroll asking for books", ChairRoom::library, {500, 7999, 4999}, RoomTurn::strollAskingForBooks},
      {"a quiet library stroll", ChairRoom::library, {9999, 0, 5000}, RoomTurn::stroll},
      {"the council's first roll is the chair roll", ChairRoom::council, {8000}, RoomTurn::lookForChair},
      {"the council never leaves nor asks for books", ChairRoom::council, {0}, RoomTurn::stroll},
      {"a council stroll", ChairRoom::council, {7999}, RoomTurn::stroll},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::size_t used = 0;
    const RoomTurn turn = game::decideRoomTurn(k.room, [&](int lo, int hi) {
      EXPECT_EQ(lo, 0);
      EXPECT_EQ(hi, 9999);
      return k.rolls.at(used++);
    });
    EXPECT_EQ(turn, k.turn);
    EXPECT_EQ(used, k.rolls.size());
  }
}

TEST(CouncilLibrary, AChairSearchTriesOneChairAFrameAndSitsOnTheFirstFreeOneItReaches) {
  GameRun run;
  Main2* m2 = pools(run);
  Character* c = walkers::place(run, 10, wayPoint(run, 2)->transform().position());
  ASSERT_TRUE(c && m2);
  Main::speed4 = 10;
  const std::size_t chairs = m2->CouncilChairs.size();
  ASSERT_EQ(chairs, 10u);
  // Held by somebody far away: the pool's own release check is kept out of it.
  m2->setEnabled(false);
  for (int& owner : m2->CouncilChairsOwn) owner = 50;

  c->speed = 1.5f;  // as the turn before the search sets it
  // Every chair taken: one look per frame and no walk, then the search ends.
  const eng::Vector3 before = c->goalPos;
  eng::Routine search = c->startRoutine(game::lookForChair(c, ChairRoom::council));
  int frames = 0;
  while (search.alive() && frames < 100) {
    run.runFrames(1);
    ++frames;
  }
  EXPECT_EQ(frames, static_cast<int>(chairs));
  EXPECT_EQ(c->goalPos, before);

  // Chairs 3 and 6 free: the walk to 3 gives up once somebody claims it, and
  // the visitor sits on 6.
  m2->CouncilChairsOwn[3] = -1;
  m2->CouncilChairsOwn[6] = -1;
  const eng::Transform& third = m2->CouncilChairs[3]->transform();
  const eng::Transform& sixth = m2->CouncilChairs[6]->transform();
  search = c->startRoutine(game::lookForChair(c, ChairRoom::council));
  run.runFrames(3);
  EXPECT_TRUE(sameSpot(c->goalPos, third.position()));
  m2->CouncilChairsOwn[3] = 51;
  ASSERT_TRUE(run.runUntil([&] { return sameSpot(c->goalPos, sixth.position()); }, 1));
  ASSERT_TRUE(run.runUntil([&] { return m2->CouncilChairsOwn[6] == c->no; }, 20));
  EXPECT_TRUE(near(c->transform().position(), sixth.position() + sixth.forward() * 0.13f));
  EXPECT_TRUE(near(c->transform().forward(), sixth.forward()));
  EXPECT_TRUE(school_class::animBool(*c, "SitDown"));
  EXPECT_TRUE(c->isSitdown);

  // Stood up after 10-25 game seconds; the claim stays until the visitor is
  // 1 m away, and then goes within about a second.
  ASSERT_TRUE(run.runUntil([&] { return !search.alive(); }, 2.6));
  EXPECT_FALSE(school_class::animBool(*c, "SitDown"));
  EXPECT_FALSE(c->isSitdown);
  m2->setEnabled(true);
  run.runSeconds(1.2);
  EXPECT_EQ(m2->CouncilChairsOwn[6], c->no);
  c->transform().setPosition(sixth.position() + eng::Vector3(1.2f, 0, 0));
  EXPECT_TRUE(run.runUntil([&] { return m2->CouncilChairsOwn[6] == -1; }, 1.05));
}

TEST(CouncilLibrary, AFailedWalkThereGoesBackToFreeTime) {
  GameRun run;
  Main::English = true;
  struct Case {
    int state;
    std::size_t wayPoint;
    const char* line;
  };
  const Case cases[] = {{of(st::council), 2, "I'll go to\nthe council."},
                        {of(st::library), 0, "I'll go to\nthe library."}};
  int no = 10;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    Character* c = walkers::place(run, no++, walkers::kField);
    ASSERT_NE(c, nullptr);
    // The room moved off the walkable ground.
    wayPoint(run, k.wayPoint)->transform().setPosition({500, 0, 500});
    school_class::BalloonLog balloons;
    c->newGoal0(k.state, nullptr);
    balloons.sample({c});
    ASSERT_TRUE(run.runUntil([&] { return c->state != k.state; }, 2));
    EXPECT_EQ(c->state, of(st::freetime));
    EXPECT_TRUE(balloons.said(c->no, k.line));
  }
}

TEST(CouncilLibrary, TheLibraryMemberTakesUpTheLibrariansPlaceAndStays) {
  GameRun run;
  Main::English = true;
  const eng::Transform& post = wayPoint(run, 12)->transform();
  Character* c = walkers::place(run, 10, post.position() + eng::Vector3(-3, 0, 0.5f));
  ASSERT_NE(c, nullptr);
  c->clubNo = 103;
  c->newGoal0(of(st::library), nullptr);
  school_class::BalloonLog balloons;
  balloons.sample({c});
  ASSERT_TRUE(run.runUntil([&] { return !c->routine.alive(); }, 10));
  EXPECT_EQ(c->transform().position(), post.position());
  EXPECT_TRUE(near(c->transform().forward(), post.forward()));
  run.runUntil(
      [&] {
        balloons.sample({c});
        return false;
      },
      3);
  EXPECT_EQ(c->state, of(st::library));
  EXPECT_EQ(c->transform().position(), post.position());
  EXPECT_EQ(balloons.lines[c->no], std::vector<std::string>{"I'll go to\nthe library."});
}

}  // namespace
