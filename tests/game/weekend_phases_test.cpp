// The weekend ladder and the outings of `holiday`, on the school scene with
// the start-up's three characters (roster 2 is the player, whom the timetable
// never moves).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game_fixture.h"

namespace {

using game::Character;
using game::CharacterType;
using game::Main;
using game_test::GameRun;
using st = Character::st;

// The characters and Main keep their phase as a plain int, which a scoped enum does not convert to
// by itself.
int phase(st s) { return static_cast<int>(s); }
// A state that none of the outings checked here leads to, so finding it afterwards means the
// character was left untouched.
constexpr int kMarker = static_cast<int>(st::idle);

class WeekendPhases : public ::testing::Test {
 protected:
  void SetUp() override {
    run.startUp();
    m = run.main();
    ASSERT_NE(m, nullptr);
    // This fixture clicks no new game, whose loading would raise the flag, so it is set by hand.
    m->loadComplete3 = true;
    a = run.character(0);
    b = run.character(1);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers unchecked.
    ASSERT_TRUE(a && b);
  }
  GameRun run;
  Main* m = nullptr;
  Character* a = nullptr;
  Character* b = nullptr;
};

TEST_F(WeekendPhases, TheRowsOfTheWeekend) {
  enum class Call { none, holiday, lunch, home };
  struct Case {
    float datetime;
    float step;
    float stepAfter;
    Call call;
  };
  // Times are seconds since midnight: 25200 is 7:00, 41400 is 11:30 and 64800 is 18:00. A row
  // fires only when both time and step fit, so 24000 at step 0 is too early and 32400 at step 2
  // does nothing. Lunch leaves the step at 5, where the 13:00 row picks it up.
  const Case cases[] = {
      {20000, 11, 0, Call::none},     {25200, 0, 1, Call::holiday},  {30000, 1, 1, Call::none},
      {32400, 1, 5, Call::holiday},   {41400, 5, 5, Call::lunch},    {46800, 5, 6, Call::holiday},
      {54000, 6, 7, Call::holiday},   {57600, 7, 8, Call::holiday},  {64800, 8, 11, Call::home},
      {70000, 11, 11, Call::none},    {24000, 0, 0, Call::none},     {32400, 2, 2, Call::none},
  };
  // The nurse shows which function ran: free time on an outing step, the shop at lunch, home at six.
  a->type = static_cast<int>(CharacterType::nurse);
  m->day = 5;
  for (const Case& c : cases) {
    // Clock, step and both states are set anew for each row, so no row depends on what the one
    // before it left.
    m->datetime = c.datetime;
    m->timeSchedule = c.step;
    m->state = phase(st::afterSchool);
    a->state = kMarker;
    m->weekendLadderStep();
    const std::string what = std::to_string(c.datetime) + " step " + std::to_string(c.step);
    EXPECT_EQ(m->timeSchedule, c.stepAfter) << what;
    switch (c.call) {
      case Call::none:
        EXPECT_EQ(a->state, kMarker) << what;
        EXPECT_EQ(m->datetime, c.datetime) << what;
        break;
      case Call::holiday:
        EXPECT_EQ(a->state, phase(st::freetime)) << what;
        EXPECT_EQ(m->state, phase(st::afterSchool)) << what << ": outings leave the school-wide phase";
        break;
      case Call::lunch:
        EXPECT_EQ(a->state, phase(st::gotoShop)) << what;
        EXPECT_EQ(m->state, phase(st::gotoShop)) << what;
        break;
      case Call::home:
        EXPECT_EQ(a->state, phase(st::afterSchool)) << what;
        // Going home also moves the clock on, from 18:00 to 19:00.
        EXPECT_EQ(m->datetime, 68400) << what;
        break;
    }
  }
}

TEST_F(WeekendPhases, WhomTheOutingsLeaveAlone) {
  struct Case {
    const char* what;
    CharacterType kind;
    int state;
    bool dead;
    bool gone;
    int stateAfter;
  };
  const Case cases[] = {
      {"the lecturer", CharacterType::lecturer, kMarker, false, false, kMarker},
      {"a guard", CharacterType::guard, kMarker, false, false, kMarker},
      {"a crowd figure", CharacterType::crowd, kMarker, false, false, kMarker},
      {"on the bus", CharacterType::student, phase(st::mobile), false, false, phase(st::mobile)},
      {"on the bus, a teacher", CharacterType::teacher, phase(st::mobile), false, false, phase(st::mobile)},
      {"going to a body", CharacterType::principal, phase(st::gotoAccident), false, false, phase(st::gotoAccident)},
      {"pursuing", CharacterType::student, phase(st::gotoCapture), false, false, phase(st::gotoCapture)},
      {"dead", CharacterType::teacher, kMarker, true, false, kMarker},
      {"gone home", CharacterType::student, kMarker, false, true, kMarker},
      {"the nurse, even on the bus", CharacterType::nurse, phase(st::mobile), false, false, phase(st::freetime)},
      {"the clerk", CharacterType::clerk, kMarker, false, false, phase(st::freetime)},
  };
  for (const Case& c : cases) {
    // The outing is a random draw, so a single call proves little; the state is put back each
    // round to make every draw a fresh one.
    for (int round = 0; round < 20; ++round) {
      a->type = static_cast<int>(c.kind);
      a->state = c.state;
      a->isDead = c.dead;
      a->isExit = c.gone;
      m->holiday();
      ASSERT_EQ(a->state, c.stateAfter) << c.what << ", round " << round;
    }
  }
}

using Outcomes = std::map<int, double>;

// At busStop2 the real destination waits in nextState. Adding 1000 keeps a trip by bus apart from
// the same place reached directly, so the shrine by bus counts as 1000 plus the shrine's number.
int outcomeOf(const Character& c) { return c.state == phase(st::busStop2) ? 1000 + c.nextState : c.state; }

// The tallies belong to the calling test and must outlive the count.
struct Subject {
  Character* c;
  int from;  // the activity it is put back into before each call
  Outcomes* seen;
};

// Percentages of the outcomes over many calls.
void countOutings(Main& m, std::initializer_list<Subject> who, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    for (const Subject& s : who) {
      s.c->state = s.from;
      // Cleared so that a destination left from an earlier round cannot be counted again.
      s.c->nextState = -1;
    }
    // One call draws for the whole roster, so several subjects are counted in the same rounds.
    m.holiday();
    // Each round adds its share of 100, which is 0.05 for 2000 rounds, so the map reads directly
    // as percentages.
    for (const Subject& s : who) (*s.seen)[outcomeOf(*s.c)] += 100.0 / rounds;
  }
}

TEST_F(WeekendPhases, TheChancesOfEachOuting) {
  // At 2000 rounds a 40 % chance has a standard deviation of about 1.1 points, which the tolerance
  // of 3 covers; fewer rounds would make the check fail by luck more often.
  constexpr int kRounds = 2000;
  a->type = b->type = static_cast<int>(CharacterType::student);
  a->clubNo = 4;
  b->clubNo = 0;
  Outcomes club;
  Outcomes noClub;
  countOutings(*m, {{a, phase(st::freetime), &club}, {b, phase(st::freetime), &noClub}}, kRounds);
  // The draws follow one another: 40 % go to the locker, then the shrine, the cafe and the library
  // each take 15 % of what is left. From 60 that is 9, from 51 it is 7.65, from 43.35 about 6.5,
  // and the remaining 36.8 take the bus.
  const std::pair<int, double> clubChances[] = {{phase(st::gotoLocker), 40},
                                                {phase(st::shrine), 9},
                                                {phase(st::cafe), 7.65},
                                                {phase(st::library), 6.5},
                                                {phase(st::busStop1), 36.8}};
  // The exact size rules out any outcome missing from the table.
  EXPECT_EQ(club.size(), 5u);
  for (const auto& [outcome, pct] : clubChances)
    EXPECT_NEAR(club.contains(outcome) ? club.at(outcome) : 0, pct, 3) << outcome;
  // The same chain without the locker draw: 15 of 100, 12.75 of 85, about 10.8 of 72.25, and 61.4
  // left for the bus.
  const std::pair<int, double> otherChances[] = {
      {phase(st::shrine), 15}, {phase(st::cafe), 12.75}, {phase(st::library), 10.8}, {phase(st::busStop1), 61.4}};
  EXPECT_EQ(noClub.size(), 4u) << "no club, no locker";
  for (const auto& [outcome, pct] : otherChances)
    EXPECT_NEAR(noClub.contains(outcome) ? noClub.at(outcome) : 0, pct, 3) << outcome;
}

TEST_F(WeekendPhases, FromTheBeachTheShrineAndTheBusStop) {
  constexpr int kRounds = 600;
  a->type = b->type = static_cast<int>(CharacterType::student);
  // A club is needed here, since without one the locker is not among the outcomes.
  a->clubNo = b->clubNo = 2;
  const std::set<int> backByBus = {1000 + phase(st::gotoLocker), 1000 + phase(st::shrine),
                                   1000 + phase(st::cafe), 1000 + phase(st::library)};
  // At the beach any outing but the bus means the bus back in uniform first;
  // waiting for the bus, the bus draw keeps it waiting and the others take it away.
  Outcomes beach;
  Outcomes stop;
  countOutings(*m, {{a, phase(st::sea), &beach}, {b, phase(st::busStop1), &stop}}, kRounds);
  for (const auto& [outcome, pct] : beach)
    EXPECT_TRUE(outcome == phase(st::sea) || backByBus.contains(outcome)) << outcome;
  // The share equals the bus chance of a club member; with 600 rounds the spread is about 2
  // points, hence the wider tolerance of 6.
  EXPECT_NEAR(beach.contains(phase(st::sea)) ? beach.at(phase(st::sea)) : 0, 36.8, 6) << "the bus draw keeps it there";
  // The beach itself and the four returns by bus; even the rarest, near 6.5 %, should come up
  // about 39 times in 600.
  EXPECT_EQ(beach.size(), 5u);

  for (const auto& [outcome, pct] : stop)
    EXPECT_TRUE(outcome == phase(st::busStop1) || outcome == phase(st::gotoLocker) || outcome == phase(st::shrine) ||
                outcome == phase(st::cafe) || outcome == phase(st::library))
        << outcome;
  EXPECT_NEAR(stop.contains(phase(st::busStop1)) ? stop.at(phase(st::busStop1)) : 0, 36.8, 6);

  // At the shrine: never the shrine again.
  Outcomes shrine;
  // Half the rounds are enough because only presence and absence are checked here, not shares.
  countOutings(*m, {{a, phase(st::shrine), &shrine}}, kRounds / 2);
  EXPECT_FALSE(shrine.contains(phase(st::shrine)));
  EXPECT_TRUE(shrine.contains(phase(st::cafe)));
  EXPECT_TRUE(shrine.contains(phase(st::busStop1)));
}

}  // namespace
