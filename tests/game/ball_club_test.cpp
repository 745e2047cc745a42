// The ball game of the tennis, swimming and basketball courts: who chases the
// ball, who gets the pass, the strike that follows it and the ball strikes
// themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/activities/ball_game.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

constexpr int kTennis = 1;
const char* const kChaseLine = "I'll follow\n the ball.";

TEST(BallClub, ThePlayersOfASportAreWhoeverIsInItsClubOrLesson) {
  GameRun run;
  walkers::startUp(run);
  const eng::Vector3 ball{0, 0, -125};
  // Two tennis players at the same distance from the ball, a nearer one frozen,
  // a nearer one of another club, one in a tennis lesson further away.
  struct Placed {
    int no;
    float x;
    int clubNo;
    int taikuNo;
    bool freeze;
  };
  const Placed placed[] = {{11, 4, kTennis, 0, false},
                           {9, -4, kTennis, 0, false},
                           {10, 1, kTennis, 0, true},
                           {12, 2, 2, 0, false},
                           {13, 8, 0, kTennis, false}};
  std::map<int, Character*> who;
  for (const Placed& p : placed) {
    Character* c = walkers::place(run, p.no, ball + eng::Vector3{p.x, 0, 0});
    ASSERT_NE(c, nullptr);
    c->clubNo = p.clubNo;
    c->taikuNo = p.taikuNo;
    c->freeze = p.freeze;
    who[p.no] = c;
  }
  // The start-up's own characters play no sport.
  for (int no = 0; no < 3; ++no)
    if (Character* c = Main::rosterCharacter(no)) c->clubNo = c->taikuNo = 0;

  // On equal distance the lower roster number chases; the frozen one is out.
  EXPECT_EQ(game::nearestToBall(ball, kTennis), 9);
  // Nearer to one side: that one.
  EXPECT_EQ(game::nearestToBall(ball + eng::Vector3{3, 0, 0}, kTennis), 11);
  // The lesson's player counts as well.
  EXPECT_EQ(game::nearestToBall(ball + eng::Vector3{9, 0, 0}, kTennis), 13);
  EXPECT_EQ(game::nearestToBall(ball, 5), -1);

  // Receivers in roster order, the passer itself and the frozen one skipped.
  struct Draw {
    int passer;
    int k;
    int receiver;
  };
  for (const Draw& d : {Draw{11, 0, 9}, Draw{11, 1, 13}, Draw{11, 2, -1}, Draw{9, 0, 11}, Draw{9, -3, 11}}) {
    SCOPED_TRACE(std::to_string(d.passer) + " k=" + std::to_string(d.k));
    EXPECT_EQ(game::drawnReceiver(*who[d.passer], kTennis, d.k), d.receiver);
  }
}

TEST(BallClub, TheNearestChasesAndPassesWithAKickAndTheBallFliesLater) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main::ZombieSpawn = 0;
  eng::SceneObject* court = run.find("/WayPoint/tennis");
  eng::SceneObject* ball = run.find("/ball");
  ASSERT_TRUE(court && ball);
  auto* ballBody = game::componentAt<eng::Rigidbody>(ball);
  ASSERT_NE(ballBody, nullptr);
  for (int no = 0; no < 3; ++no)
    if (Character* c = Main::rosterCharacter(no)) c->clubNo = c->taikuNo = 0;

  std::vector<Character*> members;
  for (int no = 8; no < 12; ++no) {
    Character* c = walkers::place(run, no, court->transform().position() + eng::Vector3{0, 0, no - 9.5f});
    ASSERT_NE(c, nullptr);
    c->clubNo = kTennis;
    members.push_back(c);
  }
  ball->transform().setPosition(court->transform().position() + eng::Vector3{4, 0.2f, 0});
  for (Character* c : members) c->newGoal0(of(st::toTennisClub), nullptr);

  school_class::BalloonLog balloons;
  int firstChaser = -1;
  int passer = -1;
  std::string passLine;
  eng::Vector3 ballAtPass;
  bool kickTriggered = false;
  const bool passed = run.runUntil(
      [&] {
        balloons.sample(members);
        for (Character* c : members) {
          const std::string text = school_class::balloonText(*c);
          if (firstChaser == -1 && text == kChaseLine) {
            firstChaser = c->no;
            // The one who chases is the nearest to the ball of all four.
            EXPECT_EQ(game::nearestToBall(ball->transform().position(), kTennis), c->no);
          }
          if (text.rfind("Pass the ball\n to ", 0) == 0) {
            passer = c->no;
            passLine = text;
            ballAtPass = ball->transform().position();
            kickTriggered = school_class::animBool(*c, "Kick");
            return true;
          }
        }
        return false;
      },
      12);
  ASSERT_TRUE(passed);
  for (Character* c : members) EXPECT_TRUE(balloons.said(c->no, "I'll go to\n the tennis club")) << c->no;
  EXPECT_NE(firstChaser, -1);
  EXPECT_TRUE(kickTriggered);
  // Passed to another member by surname, or to the player by name.
  std::set<std::string> lines;
  Character* from = run.character(passer);
  for (Character* c : members)
    if (c->no != passer) lines.insert("Pass the ball\n to " + from->getLname(c->no));
  lines.insert("Pass the ball\n to " + from->getName(from->playerNo));
  EXPECT_TRUE(lines.count(passLine)) << passLine;
  // The kick lands 0.4 s after the pass, not before.
  run.runSeconds(0.3);
  EXPECT_LT(eng::Vector3::distance(ball->transform().position(), ballAtPass), 0.05f);
  run.runSeconds(0.3);
  EXPECT_GT(eng::Vector3::distance(ball->transform().position(), ballAtPass), 0.1f);
  // The game goes on in the club's state.
  for (Character* c : members) EXPECT_EQ(c->state, of(st::toTennisClub)) << c->no;
}

TEST(BallClub, ThePlayersBodyInAutoPlayNeverPassesToItself) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main::Auto = true;
  eng::SceneObject* court = run.find("/WayPoint/baske");
  eng::SceneObject* ball = run.find("/ball3");
  ASSERT_TRUE(court && ball);
  for (int no = 0; no < 3; ++no)
    if (Character* c = Main::rosterCharacter(no)) c->clubNo = c->taikuNo = 0;
  Character* player = walkers::place(run, 2, court->transform().position());
  Character* mate = walkers::place(run, 9, court->transform().position() + eng::Vector3{6, 0, 0});
  ASSERT_TRUE(player && mate);
  player->clubNo = 5;
  mate->clubNo = 5;
  mate->freeze = true;  // stays where it is, and is no receiver while frozen
  player->newGoal0(of(st::toBaskeClub), nullptr);
  ASSERT_EQ(player->state, of(st::toBaskeClub));

  // With nobody to pass to the pass is dropped: no line, the game goes on.
  std::set<std::string> lines;
  const auto watch = [&](double seconds) {
    run.runUntil(
        [&] {
          const std::string text = school_class::balloonText(*player);
          if (text.rfind("Pass the ball\n to ", 0) == 0) lines.insert(text);
          // A ball kicked away is put back beside the player once it stands.
          if (player->isGoal && eng::Vector3::distance(ball->transform().position(), player->transform().position()) > 3) {
            ball->transform().setPosition(player->transform().position() + eng::Vector3{1, 0.2f, 0});
            if (auto* body = game::componentAt<eng::Rigidbody>(ball)) body->setVelocity(eng::Vector3::zero());
          }
          return false;
        },
        seconds);
  };
  watch(3);
  EXPECT_TRUE(lines.empty());
  mate->freeze = false;
  watch(4);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines, std::set<std::string>{"Pass the ball\n to " + player->getLname(9)});
}

TEST(BallClub, StrikesPushEachBallAlongTheStrikersFacing) {
  GameRun run;
  walkers::startUp(run);
  Character* c = walkers::place(run, 9, walkers::kField);
  ASSERT_NE(c, nullptr);
  struct Strike {
    const char* method;
    eng::ObjectRef Character::*ball;
    bool upward;
  };
  for (const Strike& s : {Strike{"kick", &Character::ball, true}, Strike{"punch", &Character::ball2, false},
                          Strike{"kick2", &Character::ball3, true}}) {
    SCOPED_TRACE(s.method);
    eng::SceneObject* ball = (c->*s.ball).get();
    ASSERT_NE(ball, nullptr);
    auto* body = game::componentAt<eng::Rigidbody>(ball);
    ASSERT_NE(body, nullptr);
    // The ball lies beside the striker, at rest.
    ball->transform().setPosition(walkers::kField + eng::Vector3{3, 1, 3});
    body->setVelocity(eng::Vector3::zero());
    c->isCrouch = true;
    c->invoke(s.method, 0.1f);
    run.runSeconds(0.05);
    EXPECT_TRUE(c->isCrouch);
    run.runFrames(5);
    EXPECT_FALSE(c->isCrouch);
    // Along the striker's facing (+z), with a rise only for the kicks.
    const eng::Vector3 v = body->velocity();
    EXPECT_GT(v.z, 1.0f);
    EXPECT_LT(std::abs(v.x), 0.2f);
    if (s.upward) {
      EXPECT_GT(v.y, 0.2f);
    }
  }
  EXPECT_FALSE(run.log.contains("is not a registered method"));
}

}  // namespace
