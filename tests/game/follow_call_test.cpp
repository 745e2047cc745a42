// The phone's follow, call and bye commands, following and being called, and
// the crowd that gathers round a remarkable deed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/talk_scene.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using st = Character::st;
using reaction_scene::Field;
using namespace talk_scene;

// Character i at the offset from the player (at the field's origin), facing it.
Character& near(Field& f, int i, const eng::Vector3& offset, int type = 0) {
  Character& c = place(f, i, offset, 0, type);
  c.LookAtNow(walkers::kField);
  return c;
}

void playerAtOrigin(Field& f) {
  f.putPlayer({0, 0, 0});
  f.player->transform().setRotation(eng::Quaternion::identity());
  freeToTalk(*f.player);
  // isDakko holds the number of the character being carried; -1 means none.
  f.player->isDakko = -1;
}

TEST(FollowCall, WhomEachCommandReaches) {
  Field f(8);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  playerAtOrigin(f);
  // This one and the next stand just inside and just outside the 6 m reach.
  Character& within = near(f, 0, {5.9f, 0, 0});
  Character& beyond = near(f, 1, {6.1f, 0, 0});
  Character& followsAnother = near(f, 2, {0, 0, 3});
  followsAnother.state = of(st::FollowMe);
  // A leader other than the player: goalNo names the character being followed.
  followsAnother.goalNo = 11;
  Character& called = near(f, 3, {0, 0, -3});
  called.state = of(st::Call);
  Character& asleep = near(f, 4, {3, 0, 0});
  Character& zombie = near(f, 5, {-3, 0, 0}, 50);
  Character& teacher = near(f, 6, {2, 0, 2}, 1);
  Character& carried = near(f, 7, {-2, 0, 2});
  f.settle();
  // Set after the frame: a sleeper without a sleep timer wakes on its next
  // step, and the player's step carries its load off to where its arms are.
  asleep.sleep = true;
  player.isDakko = carried.no;

  player.sendFollowMe();
  EXPECT_EQ(balloon(player), "Follow me");
  for (Character* c : {&within, &teacher}) {
    SCOPED_TRACE(c->no);
    EXPECT_EQ(c->state, of(st::FollowMe));
    EXPECT_EQ(c->goalNo, player.no);
    EXPECT_EQ(balloon(*c), "OK");
  }
  // Each is passed over for a reason of its own: too far off, asleep, a zombie, or in the player's
  // arms.
  for (Character* c : {&beyond, &asleep, &zombie, &carried}) EXPECT_NE(c->state, of(st::FollowMe)) << c->no;
  EXPECT_EQ(followsAnother.goalNo, 11) << "left to its own leader";
  EXPECT_EQ(called.state, of(st::Call));

  // Bye reaches the player's followers and the called at any distance.
  within.transform().setPosition(walkers::kField + eng::Vector3(40, 0, 0));
  // Both stand far outside the 6 m of the other commands, so a distance limit on bye would show up
  // here.
  called.transform().setPosition(walkers::kField + eng::Vector3(0, 0, -30));
  player.sendByeBye();
  EXPECT_EQ(balloon(player), "Bye Bye");
  EXPECT_EQ(within.state, of(st::freetime));
  EXPECT_EQ(called.state, of(st::freetime));
  EXPECT_EQ(teacher.state, of(st::freetime));
  EXPECT_EQ(followsAnother.state, of(st::FollowMe)) << "it follows someone else";

  // The call: everyone within 6 m not already following or called.
  beyond.transform().setPosition(walkers::kField + eng::Vector3(5, 0, 0));
  // Moved from 6.1 m to 5 m, the one left out before is now in reach and still free to be called.
  player.sendCall();
  EXPECT_EQ(balloon(player), "Camera");
  EXPECT_EQ(beyond.state, of(st::Call));
  EXPECT_EQ(beyond.reportNo, player.no);
  // Unlike a follower, who takes the leader's number as goalNo, the called walk to a fixed spot,
  // goalPos, within 2 m of the player.
  EXPECT_EQ(beyond.goalNo, -1);
  EXPECT_LT(eng::Vector3::distance(beyond.goalPos, player.transform().position()), 2.0f);
  EXPECT_EQ(followsAnother.state, of(st::FollowMe));
  EXPECT_EQ(within.state, of(st::freetime)) << "40 m off";
  EXPECT_EQ(carried.state, of(st::freetime));
  player.isDakko = -1;
}

TEST(FollowCall, TheCalledStayTenToThirtySecondsUnlessThePlayerIsCaught) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  playerAtOrigin(f);
  Character& a = near(f, 0, {3, 0, 0});
  Character& b = near(f, 1, {-3, 0, 0});
  f.settle();
  player.sendCall();
  // Either flag counts as arrival, so both are asked wherever these tests wait for someone to get
  // there.
  ASSERT_TRUE(f.run.runUntil([&] { return (a.isGoal || a.isGoal2) && (b.isGoal || b.isGoal2); }, 10));
  f.run.runFrames(15);  // their arrival checks run every 0.2 s

  // Arrested: they stay, facing the player wherever it goes.
  Main::isGameOver = true;
  player.transform().setPosition(walkers::kField + eng::Vector3(0, 0, 4));
  // Longer than the 30 s limit of a stay, so anyone not held by the arrest would have left by now.
  f.run.runSeconds(31);
  for (Character* c : {&a, &b}) {
    SCOPED_TRACE(c->no);
    EXPECT_EQ(c->state, of(st::Call));
    eng::Vector3 toPlayer = player.transform().position() - c->transform().position();
    // Height is dropped so that only the turn about the vertical counts; 0.99 allows about 8
    // degrees.
    toPlayer.y = 0;
    EXPECT_GT(eng::Vector3::dot(c->transform().forward(), toPlayer.normalized()), 0.99f);
  }

  // Otherwise each goes back to free time 10 to 30 s on.
  Main::isGameOver = false;
  // The stay is counted from here. Had it run on during the 31 s of arrest, both would leave at
  // once and the 10 s minimum below would fail.
  const double released = now(f);
  ASSERT_TRUE(f.run.runUntil([&] { return a.state != of(st::Call) && b.state != of(st::Call); }, 31));
  EXPECT_GE(now(f) - released, 10);
  EXPECT_EQ(a.state, of(st::freetime));
  EXPECT_EQ(b.state, of(st::freetime));
}

TEST(FollowCall, AFollowerFarBehindAsksThePlayerToWait) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  playerAtOrigin(f);
  Character& c = near(f, 0, {2.5f, 0, 0});
  f.settle();
  player.sendFollowMe();
  ASSERT_TRUE(f.run.runUntil([&] { return c.isGoal || c.isGoal2; }, 10));
  f.run.runSeconds(0.5);
  EXPECT_EQ(balloon(c), "") << "standing by the player";

  // 9 m is far enough for the follower to complain, while the 6 m tried further down only sets it
  // walking, so the limit lies between the two.
  player.transform().setPosition(c.transform().position() + eng::Vector3(0, 0, 9));
  EXPECT_TRUE(f.run.runUntil([&] { return balloon(c) == "please\nwait"; }, 1));
  EXPECT_EQ(c.state, of(st::FollowMe));

  // Once it has caught up, the plea must be gone, which also clears the balloon for the silent
  // start checked next.
  ASSERT_TRUE(f.run.runUntil([&] { return c.isGoal || c.isGoal2; }, 15));
  f.run.runSeconds(0.5);
  EXPECT_EQ(balloon(c), "");
  player.transform().setPosition(c.transform().position() + eng::Vector3(0, 0, 6));
  ASSERT_TRUE(f.run.runUntil([&] { return !c.isGoal && !c.isGoal2; }, 1));
  f.run.runSeconds(0.5);
  EXPECT_EQ(balloon(c), "") << "6 m behind it sets off without a word";
  EXPECT_FALSE(c.isGoal) << "on its way";
}

TEST(FollowCall, TheCrowdGathersRoundARemarkableDeed) {
  Field f(8);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  playerAtOrigin(f);
  // At 4 m along both axes, about 5.7 m from the player, and turned towards it by near: nothing
  // keeps this student from coming.
  Character& student = near(f, 0, {4, 0, 4});
  Character& lover = near(f, 1, {-4, 0, 4});
  lover.lover = player.no;
  Character& teacher = near(f, 2, {4, 0, -4}, 1);
  Character& guard = near(f, 3, {-4, 0, -4}, 45);
  Character& carried = near(f, 4, {2, 0, 0});
  Character& turnedAway = near(f, 5, {0, 0, 5});
  // near has just turned it towards the player; identity faces it along +z, with its back to the
  // deed.
  turnedAway.transform().setRotation(eng::Quaternion::identity());
  Character& tooFar = near(f, 6, {0, 0, -14});
  Character& clerk = near(f, 7, {5, 0, 0}, 2);
  f.settle();
  // Set only after settle, because a step of the player would move the carried one to its arms.
  player.isDakko = carried.no;

  // The argument stands for the gift: with true the player's lover answers "drop dead!" instead of
  // "wow", yet joins the crowd like the student.
  player.wow(true);
  EXPECT_EQ(balloon(student), "wow");
  EXPECT_EQ(balloon(lover), "drop dead!");
  EXPECT_EQ(balloon(carried), "wow");
  for (Character* comer : {&student, &lover}) {
    SCOPED_TRACE(comer->no);
    EXPECT_EQ(comer->state, of(st::Call));
    EXPECT_EQ(comer->reportNo, player.no);
    EXPECT_EQ(comer->goalNo, -1);
  }
  for (Character* c : {&teacher, &guard, &carried, &turnedAway, &tooFar, &clerk}) {
    SCOPED_TRACE(c->no);
    EXPECT_EQ(c->state, of(st::freetime));
    // The carried one is amazed aloud but doesn't come, so only its state is checked here; the
    // other five must stay silent as well.
    if (c != &carried) {
      EXPECT_EQ(balloon(*c), "");
    }
  }

  // Without the gift the lover is only amazed.
  near(f, 1, {-4, 0, 4}).lover = player.no;
  f.settle();
  // Nobody is carried in the second round, so the lover's reaction depends on the argument alone.
  player.isDakko = -1;
  player.wow(false);
  EXPECT_EQ(balloon(f.at(1)), "wow");
}

}  // namespace
