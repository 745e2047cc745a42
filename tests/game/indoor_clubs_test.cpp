// The indoor clubs: the bands of each turn's roll, the walk to the club spot
// with the club's line and its bag, milling about and practising moves there,
// the game club's computer seats claimed and given back, and the member for
// whom no seat is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/activities/indoor_clubs.h"
#include "game/character/character.h"
#include "game/errand_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"

namespace {

using errand_scene::ErrandScene;
using errand_scene::flatDistance;
using errand_scene::of;
using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::animBool;
using st = Character::st;

// How far from its club spot a member may walk to for a wander `radius`: a
// point in the square of that half-side, moved to walkable ground within 3 m,
// and the goal's spread of 1.5 m around it.
float wanderReach(float radius) { return radius * std::sqrt(2.0f) + 3 + 1.5f; }

TEST(IndoorClubs, EachTurnByItsRoll) {
  struct Wander {
    int roll;
    float radius;
  };
  for (Wander w : {Wander{0, 2}, Wander{5000, 2}, Wander{5001, 4}, Wander{9999, 4}})
    EXPECT_EQ(game::millAboutRadius(w.roll), w.radius) << w.roll;
  struct Move {
    int roll;
    const char* trigger;  // nullptr: a walk
  };
  for (Move m :
       {Move{0, "Nage"}, Move{1000, "Nage"}, Move{1001, "Punch"}, Move{2500, "Punch"}, Move{2501, "Kick2"},
        Move{4000, "Kick2"}, Move{4001, "Kick"}, Move{5500, "Kick"}, Move{5501, nullptr}, Move{9999, nullptr}}) {
    const char* move = game::karateMoveFor(m.roll);
    if (m.trigger)
      EXPECT_TRUE(move && std::strcmp(move, m.trigger) == 0) << m.roll;
    else
      EXPECT_EQ(move, nullptr) << m.roll;
  }
  for (int roll : {0, 2999}) EXPECT_TRUE(game::gameClubStandsUp(roll)) << roll;
  for (int roll : {3000, 9999}) EXPECT_FALSE(game::gameClubStandsUp(roll)) << roll;
}

TEST(IndoorClubs, MembersGoToTheirSpotAndStayAboutIt) {
  GameRun run;
  ErrandScene scene(run);
  auto* pools = game::componentAt<game::Main2>(run.find("/Main2"));
  ASSERT_TRUE(pools && pools->wayPoints.size() > 9);
  struct Row {
    const char* what;
    int no, club, lesson;
    st state;
    eng::Vector3 spot;
    const char* line;
    float reach;
    bool keepsBag;
  };
  const Row rows[] = {
      {"cooking club", 10, 8, 0, st::toCookingClub, pools->wayPoints[9]->transform().position(),
       "I'll go to\n the cooking club", wanderReach(4), false},
      {"gardening lesson", 11, 0, 6, st::toGardeningClub, pools->wayPoints[4]->transform().position(),
       "I'll go to\n the gardening class", wanderReach(4), false},
      {"karate club", 12, 4, 0, st::toKarateClub, run.find("/WayPoint/karate")->transform().position(),
       "I'll go to\n the karate club", wanderReach(2), true},
  };
  std::vector<Character*> members;
  for (const Row& row : rows) {
    Character* c = scene.person(row.no, row.spot + eng::Vector3(0, 0, 4));
    ASSERT_TRUE(c) << row.what;
    scene.m->giveSchoolBag(*c);
    c->clubNo = row.club;
    c->taikuNo = row.lesson;
    members.push_back(c);
  }
  Character* karate = members[2];
  scene.watched = karate;  // its moves show near the camera
  scene.frame();
  Main::speed4 = 4;
  for (std::size_t k = 0; k < members.size(); ++k) ErrandScene::start(members[k], rows[k].state);
  for (std::size_t k = 0; k < members.size(); ++k)
    EXPECT_EQ(school_class::balloonText(*members[k]), rows[k].line) << rows[k].what;
  std::vector<bool> arrived(members.size(), false);
  std::vector<float> farthest(members.size(), 0);
  std::vector<std::string> moves;
  scene.runUntil(
      [&] {
        for (const char* move : {"Nage", "Punch", "Kick2", "Kick"})
          if (karate->isAnime(move) && (moves.empty() || moves.back() != move)) moves.push_back(move);
        for (std::size_t k = 0; k < members.size(); ++k) {
          const float d = flatDistance(members[k]->transform().position(), rows[k].spot);
          if (!arrived[k])
            arrived[k] = d < 2;
          else if (d > farthest[k])
            farthest[k] = d;
        }
        return false;
      },
      30);
  for (std::size_t k = 0; k < members.size(); ++k) {
    const Row& row = rows[k];
    SCOPED_TRACE(row.what);
    EXPECT_TRUE(arrived[k]);
    EXPECT_LE(farthest[k], row.reach);
    EXPECT_GT(farthest[k], 0.3f) << "it moves about";
    EXPECT_EQ(static_cast<bool>(members[k]->holdItem2), row.keepsBag);
    EXPECT_EQ(members[k]->state, of(row.state));
  }
  EXPECT_GE(moves.size(), 2u) << "karate moves are practised";

  // A member whose activity changed leaves its loop at the next turn, handing over to nothing.
  Character* cook = members[0];
  cook->state = of(st::freetime);
  ASSERT_TRUE(scene.runUntil([&] { return cook->routine.finished(); }, 4));
  EXPECT_FALSE(cook->newGoalTanomu);
  EXPECT_EQ(cook->state, of(st::freetime));
}

TEST(IndoorClubs, AGameClubMemberKeepsItsSeatUntilItStandsUpAndTheEighthOnlyWanders) {
  GameRun run;
  ErrandScene scene(run);
  eng::SceneObject* room = run.find("/WayPoint/game");
  ASSERT_TRUE(room);
  const eng::Vector3 spot = room->transform().position();
  // Six of the club's seven computer seats are someone's already.
  for (int n : {31, 32, 33, 34, 35, 36}) Main::FreeSeats[static_cast<std::size_t>(n)] = 0;
  Character* seated = scene.person(10, spot + eng::Vector3(1, 0, 0));
  Character* eighth = scene.person(11, spot + eng::Vector3(-1, 0, 0));
  ASSERT_TRUE(seated && eighth && Main::freeSeat[10]);
  for (Character* c : {seated, eighth}) c->clubNo = 3;
  Main::FreeSeats[5] = seated->no;  // a seat it holds from elsewhere
  scene.watched = seated;
  scene.frame();
  Main::speed4 = 5;
  ErrandScene::start(seated, st::toGameClub);
  EXPECT_EQ(school_class::balloonText(*seated), "I'll go to\n the game club");
  const eng::Vector3 chair = Main::freeSeat[10]->transform().position();
  ASSERT_TRUE(scene.runUntil(
      [&] {
        return animBool(*seated, "typing") && eng::Vector3::distance(seated->transform().position(), chair) < 0.01f;
      },
      60));
  EXPECT_EQ(Main::FreeSeats[10], seated->no);
  EXPECT_TRUE(scene.balloons.said(seated->no, "I'm fun."));
  const double satAt = run.engine().time().time;

  // All seven taken: the eighth member only wanders about the room.
  ErrandScene::start(eighth, st::toGameClub);
  bool eighthClaimed = false;
  bool eighthTyped = false;
  float eighthFarthest = 0;
  ASSERT_TRUE(scene.runUntil(
      [&] {
        for (int holder : Main::FreeSeats) eighthClaimed = eighthClaimed || holder == eighth->no;
        eighthTyped = eighthTyped || animBool(*eighth, "typing");
        eighthFarthest = std::max(eighthFarthest, flatDistance(eighth->transform().position(), spot));
        if (Main::FreeSeats[10] == seated->no) return false;
        return true;
      },
      150));
  EXPECT_FALSE(eighthClaimed);
  EXPECT_FALSE(eighthTyped);
  EXPECT_LE(eighthFarthest, wanderReach(4));
  // It typed through at least its first sitting (20 s of game time or more),
  // then stood up to wander, giving back every seat it held at once.
  EXPECT_GE(run.engine().time().time - satAt, 20 / Main::speed4);
  EXPECT_FALSE(seated->goal) << "off to a point of the room";
  EXPECT_EQ(Main::FreeSeats[10], -1);
  EXPECT_EQ(Main::FreeSeats[5], -1);
  EXPECT_EQ(Main::sittingSeat[10], -1);
}

}  // namespace
