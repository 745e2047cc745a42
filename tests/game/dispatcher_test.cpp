// The activity dispatcher: the timetable's refusals, the walking speed of each
// activity, spreading around a goal, what a restart resets, the club and PE
// choices at the end of lessons and the lines for states without a routine.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"
#include "game/world/chair.h"
#include "game/world/trump.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

TEST(Dispatcher, TimetableRefusalsInOrder) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  Character* player = Main::rosterCharacter(c->playerNo);
  ASSERT_TRUE(c && player);
  struct Row {
    const char* what;
    int state;
    bool frozen, carried, asleep, dead, gone;
    bool refused;
  };
  const Row rows[] = {
      {"fleeing", of(st::escape), false, false, false, false, false, true},
      {"running from a threat", of(st::escape2), false, false, false, false, false, false},
      {"going to a body", of(st::gotoAccident), false, false, false, false, false, true},
      {"pursuing", of(st::gotoCapture), false, false, false, false, false, true},
      {"carried and frozen", of(st::freetime), true, true, false, false, false, true},
      {"carried, not frozen", of(st::freetime), false, true, false, false, false, false},
      {"frozen, not carried", of(st::freetime), true, false, false, false, false, false},
      {"asleep", of(st::freetime), false, false, true, false, false, true},
      {"dead", of(st::freetime), false, false, false, true, false, true},
      {"gone", of(st::freetime), false, false, false, false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    c->stopAllRoutines();
    c->state = row.state;
    c->freeze = row.frozen;
    player->isDakko = row.carried ? c->no : -1;
    c->sleep = row.asleep;
    c->isDead = row.dead;
    c->isExit = row.gone;
    c->newGoal0(of(st::talking), nullptr);
    EXPECT_EQ(c->state, row.refused ? row.state : of(st::talking));
  }
  c->freeze = false;
  c->sleep = c->isDead = c->isExit = false;
  player->isDakko = -1;

  // The player's own body follows the player unless autopilot drives it.
  player->state = of(st::freetime);
  player->newGoal0(of(st::talking), nullptr);
  EXPECT_EQ(player->state, of(st::freetime));
  Main::Auto = true;
  player->newGoal0(of(st::talking), nullptr);
  EXPECT_EQ(player->state, of(st::talking));
}

TEST(Dispatcher, WalkingSpeedOfEachActivity) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c);
  struct Row {
    int state, type, sex;
    bool crouch;
    float base;
  };
  // A zombie's hunt opens standing still, whatever speed the dispatcher gave it.
  const Row rows[] = {
      {of(st::gotoClassRoom), 0, 0, false, 4.0f},  {of(st::gotoClassRoom), 1, 0, false, 4.2f},
      {of(st::gotoClassRoom), 0, 1, false, 4.4f},  {of(st::gotoClassRoom), 0, 0, true, 2.0f},
      {of(st::gotoCapture), 45, 0, false, 1.5f},   {of(st::gotoCapture), 0, 0, false, 4.0f},
      {of(st::escape2), 0, 0, false, 3.5f},        {of(st::Call), 0, 0, false, 2.5f},
      {of(st::zombie), 50, 0, false, 0.0f},        {of(st::talking), 0, 0, false, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    c->type = row.type;
    c->sex = row.sex;
    c->isCrouch = row.crouch;
    c->state = row.state;
    // A pursuit without a culprit ends at once; this one has the player.
    c->murderNo = row.state == of(st::gotoCapture) ? 2 : -1;
    c->newGoal();
    EXPECT_GE(c->speed, row.base * 0.9f - 1e-4f);
    EXPECT_LE(c->speed, row.base * 1.2f + 1e-4f);
  }
}

TEST(Dispatcher, FirstPassAndReset) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  Character* other = walkers::place(run, 11, walkers::kField + eng::Vector3{4, 0, 0});
  ASSERT_TRUE(c && other);
  Main* manager = run.main();

  // Walkers sent to one spot spread around it.
  c->state = of(st::Call);
  c->newGoal();
  EXPECT_GT(c->goalBias.magnitude(), 0.7f);

  // A bus rider told to take free time rides on.
  eng::SceneObject* busObject = run.find("/bus");
  ASSERT_NE(busObject, nullptr);
  c->transform().setParent(&busObject->transform(), false);
  c->isBus = true;
  c->state = of(st::freetime);
  c->newGoal();
  EXPECT_EQ(c->state, of(st::mobile));
  c->isBus = false;
  c->transform().setParent(nullptr);
  c->transform().setPosition(walkers::kField);

  // Iced or stone: nothing is reset, the state stays.
  for (bool iced : {true, false}) {
    c->isIced = iced;
    c->isRocked = !iced;
    c->state = of(st::gotoGate);
    c->cafeState = 3;
    c->newGoal();
    EXPECT_EQ(c->state, of(st::gotoGate));
    EXPECT_EQ(c->cafeState, 3);
  }
  c->isIced = c->isRocked = false;

  // The reset frees the seats and service points the last activity held.
  // The café chairs are gathered when a game begins.
  for (eng::SceneObject* o : run.scene().findAllWithTag("CafeChair")) manager->CafeChair.push_back(o);
  ASSERT_GE(manager->CafeChair.size(), 2u);
  auto* seatChair = manager->CafeChair[0]->getComponent<game::chair>();
  auto* cafeChair = manager->CafeChair[1]->getComponent<game::chair>();
  ASSERT_TRUE(seatChair && cafeChair);
  seatChair->reserveNo = c->no;
  c->lastSittingChair = manager->CafeChair[0];
  cafeChair->reserveNo = other->no;  // left over from a café visit that has ended
  other->cafeState = 0;
  manager->clothes = c->no;
  manager->barber = other->no;
  c->cafeState = 2;
  c->state = of(st::talking);
  c->newGoal();
  EXPECT_EQ(seatChair->reserveNo, -1);
  EXPECT_EQ(cafeChair->reserveNo, -1);
  EXPECT_EQ(manager->clothes, -1);
  EXPECT_EQ(manager->barber, other->no);
  EXPECT_EQ(c->cafeState, 0);
  EXPECT_EQ(c->cafeTargeted, -1);
}

TEST(Dispatcher, ClubAndPhysicalEducationChoices) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c);
  struct Row {
    const char* what;
    int start, club, pe, sex, costume;
    int expected;
  };
  const Row rows[] = {
      {"tennis boy in costume 2", of(st::finStudyAll), 1, 0, 1, 2, of(st::toTennisClub)},
      {"tennis boy in uniform", of(st::finStudyAll), 1, 0, 1, 0, of(st::gotoLocker)},
      {"tennis girl in costume 5", of(st::finStudyAll), 1, 0, 0, 5, of(st::toTennisClub)},
      {"tennis girl in costume 2", of(st::finStudyAll), 1, 0, 0, 2, of(st::gotoLocker)},
      {"game club needs no costume", of(st::finStudyAll), 3, 0, 0, 0, of(st::toGameClub)},
      {"council post", of(st::finStudyAll), 100, 0, 0, 0, of(st::freetime)},
      {"PE tennis in costume", of(st::gotoLocker), 0, 1, 1, 2, of(st::toTennisClub)},
      {"PE tennis in uniform", of(st::gotoLocker), 0, 1, 1, 0, of(st::gotoLocker)},
      {"PE cooking", of(st::gotoLocker), 0, 8, 0, 0, of(st::toCookingClub)},
      {"PE game club out of uniform", of(st::gotoLocker), 0, 3, 0, 5, of(st::gotoLocker)},
      {"leaving in uniform", of(st::gotoGate2), 0, 0, 1, 0, of(st::gotoGate2)},
      {"leaving in a gym suit", of(st::gotoGate2), 0, 0, 1, 2, of(st::gotoLocker2)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    c->clubNo = row.club;
    c->taikuNo = row.pe;
    c->sex = row.sex;
    c->cosNo = row.costume;
    c->state = row.start;
    c->newGoal();
    EXPECT_EQ(c->state, row.expected);
  }
}

TEST(Dispatcher, StatesWithoutRoutineAndHandOver) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c);
  c->state = of(st::talking);
  c->newGoal();
  EXPECT_TRUE(run.log.contains("#10 statetalking clubNo=0type=0 no=10"));
  EXPECT_EQ(c->state, of(st::talking));
  EXPECT_TRUE(c->routine.alive());

  c->state = -1;
  c->newGoal();
  EXPECT_TRUE(run.log.contains("state is -1 error"));
  EXPECT_EQ(c->state, of(st::freetime));

  // An activity that hands over starts the next one in the frame it ends.
  // (The council room moved off the walkable ground: the walk there fails.)
  run.find("/Main2/wayPoints/councilRoom")->transform().setPosition({500, 0, 500});
  c->state = of(st::council);
  c->newGoal();
  const eng::Routine first = c->routine;
  ASSERT_TRUE(run.runUntil([&] { return c->state != of(st::council); }, 3));
  EXPECT_EQ(c->state, of(st::freetime));
  EXPECT_FALSE(c->routine == first);
  EXPECT_TRUE(c->routine.alive());
  EXPECT_FALSE(run.log.contains("hand-over loop"));
}

TEST(Dispatcher, CardPlayersKeepTheirStateWhileTheGameRuns) {
  GameRun run;
  Character* player = walkers::place(run, 10, walkers::kField);
  Character* onlooker = walkers::place(run, 11, walkers::kField + eng::Vector3{4, 0, 0});
  ASSERT_TRUE(player && onlooker);
  Main* manager = run.main();
  auto* table = manager->gameObject().getComponent<game::trump>();
  ASSERT_NE(table, nullptr);
  manager->trumpGame = table;
  table->member = {2, player->no, 12, 13};
  struct Row {
    const char* what;
    int miniGame;
    Character* c;
    bool dispatched;
  };
  const Row rows[] = {
      {"a card player during the game", 1, player, false},
      {"an onlooker during the game", 1, onlooker, true},
      {"a card player once the game is over", 0, player, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    manager->MiniGameMode = row.miniGame;
    Character& c = *row.c;
    c.stopAllRoutines();
    c.routine = {};
    c.state = of(st::gotoGate);
    c.cafeState = 3;
    c.newGoal();
    EXPECT_EQ(c.state, of(st::gotoGate));
    EXPECT_EQ(c.cafeState, row.dispatched ? 0 : 3);
    EXPECT_EQ(c.routine.alive(), row.dispatched);
  }
}

// The running activity ends at once with a hand-over to `next`, as an activity
// that never waits would: its wait is cut short (a routine stopped and started
// again goes on right after the wait it was in).
void handOverAtOnce(Character& c, int next) {
  c.state = next;
  c.newGoalTanomu = true;
  eng::Routine activity = c.routine;
  activity.stop();
  c.startRoutine(activity);
}

TEST(Dispatcher, HandOverLoopWaitsAFrame) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c);
  // A café customer with the money and the appetite for a visit, which opens
  // with one wait, but not hungry enough for free time to send it back.
  c->money = 150;
  c->hungry = 15;
  c->state = of(st::cafe);
  c->newGoal();

  // Short of the limit in each frame: no wait, and the count starts again next frame.
  for (int frame = 0; frame < 2; ++frame) {
    for (int i = 1; i < Character::kHandOverLoopLimit; ++i) {
      const eng::Routine before = c->routine;
      handOverAtOnce(*c, of(st::cafe));
      ASSERT_FALSE(c->routine == before) << "hand-over " << i;
      ASSERT_TRUE(c->routine.alive());
    }
    run.runFrames(1);
  }
  EXPECT_FALSE(run.log.contains("hand-over loop"));

  // The limit within one frame: logged, and the next activity waits for the next frame.
  for (int i = 1; i < Character::kHandOverLoopLimit; ++i) handOverAtOnce(*c, of(st::cafe));
  const eng::Routine last = c->routine;
  handOverAtOnce(*c, of(st::cafe));
  EXPECT_EQ(run.log.count("#10 hand-over loop"), 1);
  EXPECT_TRUE(c->routine == last);
  EXPECT_FALSE(c->routine.alive());
  run.runFrames(1);
  EXPECT_TRUE(c->routine.alive());
  EXPECT_FALSE(c->routine == last);

  // Spinning on in later frames is not logged again.
  for (int i = 0; i < Character::kHandOverLoopLimit; ++i) handOverAtOnce(*c, of(st::cafe));
  run.runFrames(1);
  EXPECT_EQ(run.log.count("hand-over loop"), 1);
  EXPECT_TRUE(c->routine.alive());
}

}  // namespace
