// The decision tick on the populated school: how often it runs by camera
// distance, and the timetable corrections it makes to idle characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/game_fixture.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

using st = Character::st;

// Calls decisionTick directly on characters of the populated school and reads what one tick
// changed. The fixture enters play, and idleAt puts a roster member into free time at a chosen
// clock with timer5 just below zero, which makes the tick due. A normal tick winds timer5 up to
// the next period and returns true; one that sends staff to the gate returns false and leaves
// timer5 alone. Clock values are seconds since midnight, so 28800 is 08:00. No frames are run
// between setup and check, so nothing else moves the characters.
constexpr int kIdle = static_cast<int>(st::idle);
constexpr int kFree = static_cast<int>(st::freetime);

class DecisionTickTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use main
  // without checking it.
  void SetUp() override {
    ASSERT_TRUE(run.enterPlay());
    main = run.main();
  }

  // Roster number `no` idle in free time at the given clock, its tick due.
  Character* idleAt(int no, float datetime) {
    Character* c = run.character(no);
    if (!c) return nullptr;
    main->datetime = datetime;
    c->state = kFree;
    // Without indoor shoes, staff are not sent to the gate at night; the gate test sets shoes to 1
    // for those who should go.
    c->shoes = 0;
    c->timer5 = -0.01f;
    return c;
  }

  GameRun run;
  Main* main = nullptr;
};

TEST_F(DecisionTickTest, PeriodGrowsWithTheDistanceToTheCamera) {
  Character* c = run.character(10);
  ASSERT_NE(c, nullptr);
  // The pairs sit on both sides of the steps: 3.9 and 4, 5.99 and 6, 19.9 and 20. A distance
  // exactly on a step already gets the longer period.
  const std::vector<std::pair<float, float>> cases = {{0, 0.1f},  {3.9f, 0.1f}, {4, 0.2f},   {5.99f, 0.2f}, {6, 0.5f},
                                                      {10, 1.3f}, {15, 2.0f},   {19.9f, 2.0f}, {20, 5.0f},  {300, 5.0f}};
  main->datetime = 43200;
  for (const auto& [distance, period] : cases) {
    c->state = kIdle;
    c->distCamera = distance;
    c->timer5 = -0.01f;
    EXPECT_TRUE(c->decisionTick());
    // The period is set, not added to the overdue time: at 0 m the timer reads 0.1, where adding
    // to -0.01 would give 0.09.
    EXPECT_FLOAT_EQ(c->timer5, period) << distance << " m";
  }
}

// One clock time and whether a student in free time is sent to its desk then. The start of a
// period belongs to it and the end does not: 30599 pulls, 30600 does not.
struct PullCase {
  int day;
  float datetime;
  bool pulled;
};

TEST_F(DecisionTickTest, AnIdleStudentIsPulledToItsDeskOnlyInAClassPeriod) {
  const std::vector<PullCase> cases = {
      {0, 28800, true},   // 08:00:00
      {0, 30599, true},   // 08:29:59
      {0, 30600, false},  // 08:30:00
      {0, 43200, false},  // 12:00, between periods
      {2, 52199, true},   // 14:29:59, the last period
      {2, 52200, false},
      {5, 30599, true},  // a day off changes nothing
  };
  const int no = 12;
  for (const PullCase& c : cases) {
    main->day = c.day;
    Character* student = idleAt(no, c.datetime);
    ASSERT_NE(student, nullptr);
    // No club, so that a club activity cannot take the student instead of the desk.
    student->clubNo = 0;
    student->goal = nullptr;
    // A marker value: a pull resets it to -1, so a 7 that survives shows that the tick left the
    // goal alone.
    student->goalNo = 7;
    student->decisionTick();
    if (c.pulled) {
      EXPECT_EQ(student->state, static_cast<int>(st::gotoClassRoom)) << c.datetime;
      EXPECT_EQ(student->goal.get(), Main::studentChair[no].get()) << c.datetime;
      // Needed beside the comparison above, which would also pass if both the goal and the chair
      // were null.
      EXPECT_NE(student->goal.get(), nullptr);
      EXPECT_EQ(student->goalNo, -1);
    } else {
      EXPECT_EQ(student->state, kFree) << c.datetime;
      EXPECT_EQ(student->goalNo, 7) << c.datetime;
    }
  }
  // Only idle students and homeroom teachers are pulled.
  Character* busy = idleAt(no, 29000);
  busy->state = static_cast<int>(st::actToilet);
  busy->decisionTick();
  EXPECT_EQ(busy->state, static_cast<int>(st::actToilet));
  Character* clerk = idleAt(54, 29000);
  ASSERT_EQ(clerk->type, 2);
  clerk->decisionTick();
  EXPECT_EQ(clerk->state, kFree);
}

TEST_F(DecisionTickTest, HomeroomTeachersGoToTheirStaffRoomChairs) {
  // The chair follows from the roster number less 48: 50 gives "Chair (2)" and 53 gives "Chair
  // (5)", while 48 itself gives the plain "Chair".
  const std::vector<std::pair<int, std::string>> cases = {
      {48, "Chair"}, {50, "Chair (2)"}, {53, "Chair (5)"}};
  for (const auto& [no, chair] : cases) {
    Character* teacher = idleAt(no, 46800);
    ASSERT_NE(teacher, nullptr);
    ASSERT_EQ(teacher->type, 1) << no;
    teacher->decisionTick();
    EXPECT_EQ(teacher->state, static_cast<int>(st::gotoClassRoom)) << no;
    ASSERT_NE(teacher->goal.get(), nullptr) << no;
    EXPECT_EQ(teacher->goal->name(), chair) << no;
    // The name alone could match a chair in another room, so the parent is checked as well.
    EXPECT_EQ(teacher->goal->transform().parent()->gameObject().name(), "TeacherRoom") << no;
  }
}

// One member's club, sex and costume at a clock time, with the state expected after the tick;
// freetime means that the tick changed nothing. Sex 1 is male.
struct ClubCase {
  int clubNo;
  int sex;
  int cosNo;
  float datetime;
  st expected;
};

TEST_F(DecisionTickTest, ClubMembersStartTheirClubOnlyInItsCostume) {
  // The costume depends on club and sex: in club 1 a boy needs 2 and a girl 5, in club 2 a boy
  // needs 1 and a girl 3. The rows for club 3 mark the time window, from 14:30:00 up to but not
  // including 18:00:00.
  const std::vector<ClubCase> cases = {
      {1, 1, 2, 54000, st::toTennisClub},       // a male tennis member in costume 2 at 15:00
      {1, 1, 1, 54000, st::freetime},           // ... in any other costume does nothing
      {1, 1, 5, 54000, st::freetime},
      {1, 0, 5, 54000, st::toTennisClub},
      {2, 1, 1, 54000, st::toSwimmingClub},
      {2, 0, 3, 54000, st::toSwimmingClub},
      {2, 0, 1, 54000, st::freetime},
      {4, 0, 11, 54000, st::toKarateClub},
      {9, 1, 2, 60000, st::toSoccerClub},
      {3, 0, 7, 52200, st::toGameClub},  // 14:30:00, whatever it wears
      {3, 1, 0, 64799, st::toGameClub},
      {3, 0, 7, 64800, st::freetime},  // 18:00:00
      {7, 1, 33, 54000, st::toMusicClub},
      {0, 1, 2, 54000, st::freetime},  // no club
  };
  for (const ClubCase& c : cases) {
    // The same student serves for all rows; idleAt puts it back into free time, or the club state
    // of the previous row would still be there.
    Character* student = idleAt(20, c.datetime);
    ASSERT_NE(student, nullptr);
    student->clubNo = c.clubNo;
    student->sex = c.sex;
    student->cosNo = c.cosNo;
    student->decisionTick();
    EXPECT_EQ(student->state, static_cast<int>(c.expected))
        << "club " << c.clubNo << " sex " << c.sex << " costume " << c.cosNo << " at " << c.datetime;
  }
}

TEST_F(DecisionTickTest, StaffStillIndoorsAtNightHeadForTheGate) {
  // The edges of the night: 05:59 still counts, 06:00 does not, 17:59:59 does not and 18:00 does.
  // Midnight lies inside.
  const std::vector<std::pair<float, bool>> cases = {{21540, true}, {21600, false}, {64799, false}, {64800, true},
                                                     {0, true}};
  for (const auto& [datetime, leaves] : cases) {
    Character* teacher = idleAt(49, datetime);
    ASSERT_NE(teacher, nullptr);
    teacher->shoes = 1;
    // A value other than the -0.01 from idleAt, so that finding it unchanged proves the tick
    // returned before winding the timer.
    teacher->timer5 = -0.5f;
    const bool frameGoesOn = teacher->decisionTick();
    if (leaves) {
      EXPECT_EQ(teacher->state, static_cast<int>(st::gotoGate2)) << datetime;
      EXPECT_FALSE(frameGoesOn) << datetime;
      EXPECT_FLOAT_EQ(teacher->timer5, -0.5f) << "the tick runs again next frame";
    } else {
      EXPECT_EQ(teacher->state, kFree) << datetime;
      EXPECT_TRUE(frameGoesOn) << datetime;
      EXPECT_GT(teacher->timer5, 0) << datetime;
    }
  }
  Character* outdoors = idleAt(49, 0);
  outdoors->decisionTick();
  EXPECT_EQ(outdoors->state, kFree) << "without its indoor shoes it has left already";
  // Midnight and indoor shoes, just as for the teacher who leaves, so the kind of character has to
  // make the difference.
  Character* maid = idleAt(59, 0);
  maid->shoes = 1;
  maid->decisionTick();
  EXPECT_EQ(maid->state, kFree) << "town people keep their own hours";
}

TEST_F(DecisionTickTest, TheLoverLinkDissolvesWhenTheOpinionFallsToZero) {
  Character* a = idleAt(10, 43200);
  Character* b = idleAt(11, 43200);
  Character* c = idleAt(13, 43200);
  ASSERT_TRUE(a && b && c);
  a->lover = 11;
  b->lover = 10;
  a->reputation[11] = 0.5f;
  a->decisionTick();
  EXPECT_EQ(a->lover, 11);
  // Exactly zero is enough to end the link; it need not go negative. timer5 is not made due again
  // before this second call, and the link has to dissolve all the same.
  a->reputation[11] = 0;
  a->decisionTick();
  EXPECT_EQ(a->lover, -1);
  EXPECT_EQ(b->lover, -1) << "a mutual link goes on both sides";

  a->lover = 13;
  // This link is one-sided: 10 points at 13, but 13 points at 12. Only a partner who points back
  // may be cleared.
  c->lover = 12;
  a->reputation[13] = -3;
  a->decisionTick();
  EXPECT_EQ(a->lover, -1);
  EXPECT_EQ(c->lover, 12) << "a link that points elsewhere stays";
}

TEST_F(DecisionTickTest, StudentsDressInUniformInTheMorning) {
  Character* student = idleAt(15, 27000);
  ASSERT_NE(student, nullptr);
  student->cosNo = 5;
  // Checked first, so that the uniform found afterwards must come from the tick.
  ASSERT_FALSE(student->isUniform(15));
  student->decisionTick();
  EXPECT_TRUE(student->isUniform(15));
  Character* late = idleAt(16, 28800);
  late->cosNo = 5;
  // Not free time, because a student in free time at 08:00 would be pulled to its desk, and this
  // case is about clothes alone.
  late->state = kIdle;
  late->decisionTick();
  EXPECT_EQ(late->cosNo, 5) << "from 08:00 the own clothes stay";
}

TEST_F(DecisionTickTest, TheAgentActsForOneFrameWhereItMay) {
  Character* c = idleAt(30, 43200);
  ASSERT_NE(c, nullptr);
  auto* agent = c->agent ? c->agent->getComponent<eng::NavMeshAgent>() : nullptr;
  auto* body = c->rb ? c->rb->getComponent<eng::Rigidbody>() : nullptr;
  ASSERT_NE(agent, nullptr);
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->isKinematic());
  // Meets the conditions under which the tick may switch the agent on, but leaves the agent and
  // its two update flags off. Each later case then spoils one condition, so an agent that stays
  // off can be put down to that one.
  const auto ready = [&] {
    c->state = kIdle;
    c->timer5 = -0.01f;
    agent->setEnabled(false);
    agent->updatePosition = agent->updateRotation = false;
    c->isRendere = true;
    c->isGoal = false;
    c->isSitdown = c->isSakamichi = c->isNoNavMesh = false;
  };
  ready();
  c->decisionTick();
  EXPECT_TRUE(agent->enabled());
  EXPECT_TRUE(agent->updatePosition);
  EXPECT_TRUE(agent->updateRotation);
  ready();
  c->isSitdown = true;
  c->decisionTick();
  EXPECT_FALSE(agent->enabled()) << "seated";
  ready();
  c->isGoal = true;
  c->decisionTick();
  EXPECT_FALSE(agent->enabled()) << "arrived";
  ready();
  c->isRendere = false;
  c->decisionTick();
  EXPECT_FALSE(agent->enabled()) << "not drawn";
}

TEST_F(DecisionTickTest, TheStalePoseFlagIsDropped) {
  Character* c = idleAt(31, 43200);
  ASSERT_NE(c, nullptr);
  auto* animator = c->anim ? c->anim->getComponent<eng::Animator>() : nullptr;
  ASSERT_NE(animator, nullptr);
  c->state = kIdle;
  // Raised by hand and read back, so that the false after the tick cannot come from a parameter
  // that was never set.
  animator->setBool("Sanity", true);
  ASSERT_TRUE(animator->getBool("Sanity"));
  c->decisionTick();
  EXPECT_FALSE(animator->getBool("Sanity"));
}

}  // namespace
