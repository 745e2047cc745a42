// Special lessons, the assembly, the measurement, class numbers and the
// phase-by-phase goals, on the whole cast of a new game without zombies.
#include <gtest/gtest.h>

#include <string>

#include "whole_cast.h"

namespace {

using game::Character;
using game::CharacterType;
using game::Main;
using st = Character::st;

// States are held as plain ints on both a character and Main, so this one cast serves every
// comparison and assignment below.
int phase(st s) { return static_cast<int>(s); }

using SchoolEvents = game_test::WholeCast;

// Class index 2 covers roster 2 * 8 = 16 to 23, and the message counts classes from 1, hence
// "Class#3".
TEST_F(SchoolEvents, TheTeaCeremonyNumbersItsRowAndTheShrineMaidenLeads) {
  constexpr int kClass3 = 2;  // roster 16-23, homeroom teacher 50
  Character* alreadyAtLocker = run.character(17);
  ASSERT_TRUE(alreadyAtLocker);
  // Set before the lesson is called: a student already in this state is passed over, so 17 must
  // keep subject 0 and take no place in the row.
  alreadyAtLocker->state = phase(st::gotoLocker);
  Character* leader = run.character(62);
  ASSERT_TRUE(leader && leader->isKind(CharacterType::shrineMaiden));
  // With every flag up beforehand, the one that the lesson takes down shows: index 2 falls while
  // index 0 stays.
  Main::startStudy.fill(true);

  m->TaikuClass(kClass3, 10);

  EXPECT_EQ(playerMessage(), "Class#3: next is sadoh");
  EXPECT_FALSE(Main::startStudy[kClass3]);
  EXPECT_TRUE(Main::startStudy[0]);
  // Counts only the students who get a place: 16 takes 0, 17 is skipped before the increment, 18
  // takes 1, and the row ends with 23 at 6.
  int seat = 0;
  for (int no = 16; no <= 23; ++no) {
    Character* s = run.character(no);
    ASSERT_TRUE(s && s->isKind(CharacterType::student)) << no;
    if (no == 17) {
      EXPECT_EQ(s->taikuNo, 0) << "left alone on its way to the lockers";
      continue;
    }
    EXPECT_EQ(s->taikuNo, 10) << no;
    EXPECT_EQ(s->mySadohNo, seat++) << no;
    // Through the locker, which sends a student in uniform on to the lesson at once.
    EXPECT_EQ(s->state, s->isUniform(no) ? phase(st::sadouClub) : phase(st::gotoLocker)) << no;
  }
  // The teacher is given the subject but goes to free time, because the shrine maiden leads this
  // lesson in the teacher's place.
  Character* teacher = run.character(50);
  ASSERT_TRUE(teacher && teacher->isKind(CharacterType::teacher));
  EXPECT_EQ(teacher->taikuNo, 10);
  EXPECT_EQ(teacher->state, phase(st::freetime));
  // The leader stands outside the row, so its number stays below the students' 0 to 6.
  EXPECT_EQ(leader->mySadohNo, -1);
  EXPECT_EQ(leader->taikuNo, 10);
  EXPECT_EQ(leader->state, phase(st::sadouClub));
  // These border on the class: 8 starts the class before, 24 the class after, and 49 is the
  // teacher next to 50. A range that is off by one class shows up here.
  for (int other : {8, 24, 49}) EXPECT_EQ(run.character(other)->taikuNo, 0) << other;
}

TEST_F(SchoolEvents, AClubLessonAndTheMessages) {
  Character* teacher = run.character(48);
  ASSERT_TRUE(teacher);
  teacher->state = phase(st::toTennisClub);  // already at the court
  m->TaikuClass(0, 1);
  EXPECT_EQ(playerMessage(), "Class#1: next is tennis");
  EXPECT_EQ(teacher->taikuNo, 0) << "a teacher already in the lesson is left alone";
  for (int no : {0, 1, 3, 7}) {
    EXPECT_EQ(run.character(no)->taikuNo, 1) << no;
    const int s = run.character(no)->state;
    EXPECT_TRUE(s == phase(st::gotoLocker) || s == phase(st::toTennisClub)) << no << ": " << s;
  }
  // The shrine maiden is drawn in for the tea ceremony; a tennis lesson must leave her subject at
  // 0.
  EXPECT_EQ(run.character(62)->taikuNo, 0);

  struct Case {
    bool english;
    int classNo;
    int subject;
    const char* message;
  };
  // Class numbers are zero-based here and one-based in the text, so 5 gives "Class#6". Subjects 11
  // and 0 have no name, which leaves that part of the message empty. The last two rows must keep
  // their order, since the checks after the loop rely on class 1 getting 11 first and 0 second.
  const Case cases[] = {
      {true, 5, 9, "Class#6: next is soccker"}, {true, 3, 5, "Class#4: next is baske"},
      {false, 3, 8, "4教室调理教课"},           {false, 0, 2, "1教室游泳教课"},
      {true, 1, 11, "Class#2: next is "},       {false, 1, 0, "2教室教课"},
  };
  for (const Case& c : cases) {
    Main::English = c.english;
    m->TaikuClass(c.classNo, c.subject);
    EXPECT_EQ(playerMessage(), c.message) << c.subject;
  }
  // A subject without a name: the class teacher has free time; the second
  // such lesson finds it there already and leaves its subject as it was.
  Character* teacher2 = run.character(49);
  EXPECT_EQ(teacher2->taikuNo, 11);
  EXPECT_EQ(teacher2->state, phase(st::freetime));
}

TEST_F(SchoolEvents, TheAssemblyLeavesOutTheClerk) {
  // A negative number means that the cast has nobody of that kind, so it is checked before it is
  // used as a roster number.
  const int clerk = rosterOfKind(CharacterType::clerk);
  ASSERT_GE(clerk, 0);
  Character* riding = run.character(30);
  // A character in this state when the assembly is called has to stay in it, although other
  // students are sent off.
  riding->state = phase(st::mobile);
  const int clerkState = run.character(clerk)->state;
  m->AllSchoolMeetings();
  EXPECT_EQ(m->state, phase(st::allSchoolMeetings));
  EXPECT_EQ(playerMessage(), "All School Meetings");
  EXPECT_EQ(run.character(clerk)->state, clerkState);
  EXPECT_EQ(riding->state, phase(st::mobile));
  for (CharacterType kind : {CharacterType::student, CharacterType::teacher, CharacterType::principal,
                             CharacterType::nurse, CharacterType::lecturer}) {
    const int no = rosterOfKind(kind);
    ASSERT_GE(no, 0);
    EXPECT_EQ(run.character(no)->state, phase(st::allSchoolMeetings)) << static_cast<int>(kind);
  }
  // Unlike the kinds above, a guard may be absent from the cast, so the check is made only when
  // there is one.
  const int guard = rosterOfKind(CharacterType::guard);
  if (guard >= 0) {
    EXPECT_NE(run.character(guard)->state, phase(st::allSchoolMeetings));
  }

  // Already assembled: a second call changes nothing.
  run.character(0)->state = phase(st::freetime);
  // Student 0 was just put back to free time as a probe: if the call sent the cast out again while
  // Main is already in this phase, its state would change.
  m->AllSchoolMeetings();
  EXPECT_EQ(run.character(0)->state, phase(st::freetime));
}

TEST_F(SchoolEvents, TheMeasurementTakesTheGirlsAndTheNurse) {
  const int before[] = {rosterOfKind(CharacterType::teacher), rosterOfKind(CharacterType::clerk),
                        rosterOfKind(CharacterType::principal)};
  // Taken before the call, so that the loop at the end can tell that teacher, clerk and principal
  // were left as they were.
  int states[3];
  for (int i = 0; i < 3; ++i) states[i] = run.character(before[i])->state;
  m->physicalMeasure();
  EXPECT_EQ(m->state, phase(st::physicalMeasure));
  EXPECT_EQ(playerMessage(), "Physical measurement");
  int girls = 0;
  int boys = 0;
  for (int no = 0; no < Main::TeacherStartNo; ++no) {
    Character* s = run.character(no);
    // The player is not judged by this rule, and a roster number may have no character.
    if (!s || no == m->playerNo) continue;
    if (s->sex == 1) {
      ++boys;
      EXPECT_NE(s->state, phase(st::physicalMeasure)) << no;
    } else {
      ++girls;
      EXPECT_EQ(s->state, phase(st::physicalMeasure)) << no;
    }
  }
  // Without these counts the loop would also pass on a cast with no girls or no boys, having
  // checked nothing for them.
  EXPECT_GT(girls, 0);
  EXPECT_GT(boys, 0);
  EXPECT_EQ(run.character(rosterOfKind(CharacterType::nurse))->state, phase(st::physicalMeasure));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run.character(before[i])->state, states[i]) << before[i];
}

TEST_F(SchoolEvents, ClassNumbersAndThePhaseGoals) {
  const int lecturer = rosterOfKind(CharacterType::lecturer);
  ASSERT_GE(lecturer, 0);
  // Students go by eights, no / 8 + 1: 7 gives 1, 8 gives 2, 47 gives 6. From 48 the count starts
  // again at 1, one teacher to a class, so 53 gives 6.
  const std::pair<int, int> classes[] = {{0, 1}, {7, 1}, {8, 2}, {39, 5}, {40, 6}, {47, 6},
                                         {48, 1}, {53, 6}, {54, 6}, {lecturer, 7}};
  for (const auto& [no, classNo] : classes) EXPECT_EQ(m->getMyClassNo(no), classNo) << no;
  EXPECT_NE(run.character(0)->getMyClassNo(lecturer), 7) << "the characters' own rule knows no lecturer";

  const int clerk = rosterOfKind(CharacterType::clerk);
  const int T = Main::TeacherStartNo;
  struct Case {
    int phase;
    int no;
    std::string goal;  // scene path, "desk" for the own desk, "" none
    int stateAfter;    // the state once the routine's first step has run
  };
  // The principal's and the lecturer's lessons are walks between free-time
  // spots: their routine trades the staff-room chair for one at once. The
  // nurse teaches nothing and goes back to free time.
  const std::string freeTimeWalk = "free-time walk";
  const int lesson = phase(st::gotoClassRoom);
  const Case cases[] = {
      {lesson, clerk, "/School/shopChair", lesson},
      {lesson, 5, "desk", lesson},
      {lesson, lecturer, freeTimeWalk, lesson},
      {lesson, T, "/School/TeacherRoom/Chair", lesson},
      {lesson, T + 3, "/School/TeacherRoom/Chair (3)", lesson},
      {lesson, T + 7, freeTimeWalk, lesson},
      {lesson, T + 8, "/WayPoint/nurse", phase(st::freetime)},
      {phase(st::gotoSchool), 12, "desk", phase(st::gotoSchool)},
      {phase(st::gotoShop), 12, "/School/shop2", phase(st::gotoShop)},
      {phase(st::afterSchool), 12, "", phase(st::afterSchool)},
      {phase(st::cleanSchool), 12, "", phase(st::cleanSchool)},
  };
  // Hungry and with money, 12 goes on shopping (without, the shop sends it back at once).
  run.character(12)->money = 500;
  run.character(12)->hungry = 50;
  for (const Case& c : cases) {
    Character* who = run.character(c.no);
    ASSERT_TRUE(who) << c.no;
    // setMyState takes only a roster number; the phase it acts on is read from Main, so it has to
    // be set first.
    m->state = c.phase;
    m->setMyState(c.no);
    EXPECT_EQ(who->state, c.stateAfter) << c.no;
    // This goal is a marker and not a scene path, so it is handled before the lookup below. The
    // check only rules out the two staff chairs and leaves the spot itself open.
    if (c.goal == freeTimeWalk) {
      EXPECT_TRUE(who->isKind(CharacterType::principal) || who->isKind(CharacterType::lecturer)) << c.no;
      for (const char* staffChair : {"/School/TeacherRoom/Chair (6)", "/School/TeacherRoom/Chair (7)"})
        EXPECT_NE(who->goal.get(), run.find(staffChair)) << c.no;
      continue;
    }
    eng::SceneObject* expected = c.goal == "desk" ? m->getMyDesk(c.no) : c.goal.empty() ? nullptr : run.find(c.goal);
    // A path missing from the scene would give null, and null would then match a character without
    // a goal.
    if (!c.goal.empty()) {
      EXPECT_NE(expected, nullptr) << c.goal;
    }
    // Number 12 runs through several rows in turn, so the null expected after school also shows
    // that the shop goal of the row before was cleared.
    EXPECT_EQ(who->goal.get(), expected) << c.phase << " " << c.no;
  }
}

}  // namespace
