// The school day's ladder: each row on the school scene with the start-up's
// three characters, and day 0 of the whole cast from the click on "new game
// without zombies" to the next morning, fast-forwarded.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using game::Main;
using game_test::GameRun;
using st = game::Character::st;

// Main holds its phase as an int, so the enum values are converted for comparing and for the sets
// of allowed phases.
int phase(st s) { return static_cast<int>(s); }

// The first three fields are put into Main before the step, the rest is what must be found after
// it. The phases are a set because some rows may end in either of two.
struct RowCase {
  float datetime;
  float step;
  st phaseBefore;
  float stepAfter;
  std::set<int> phasesAfter;
  const char* line;       // the phase log line written, or nullptr
  float datetimeAfter;    // -1: left as it was
};

TEST(PhaseLadder, EachRowOfTheSchoolDay) {
  // The rows run from evening back to morning, and each sets clock, step and phase anew, so none
  // builds on the one before. The two at 53100 belong together: after cleaning, the clock goes
  // back to 52200 and the step stays 8; with the club phase already set, the same time moves the
  // step on to 9.
  const RowCase cases[] = {
      {68400, 5, st::gotoClassRoom, 11, {phase(st::afterSchool)}, nullptr, 68400},
      {70000, 11, st::afterSchool, 11, {phase(st::afterSchool)}, nullptr, -1},
      {20000, 11, st::afterSchool, 0, {phase(st::afterSchool)}, nullptr, -1},
      {64800, 9, st::finStudyAll, 10, {phase(st::finStudyAll)}, nullptr, 64800},
      {53100, 8, st::cleanSchool, 8, {phase(st::finStudyAll)}, nullptr, 52200},
      {53100, 8, st::finStudyAll, 9, {phase(st::finStudyAll)}, nullptr, -1},
      {52200, 7, st::gotoClassRoom, 8, {phase(st::cleanSchool)}, nullptr, 52200},
      {50400, 6, st::finStudy, 7, {phase(st::gotoClassRoom)}, "main Goto Class", -1},
      {48600, 6, st::gotoClassRoom, 6, {phase(st::finStudy)}, "main FreeTime", -1},
      {48600, 6, st::finStudy, 6, {phase(st::finStudy)}, nullptr, -1},
      {46800, 5, st::gotoShop, 6, {phase(st::gotoClassRoom)}, "main Goto Class", -1},
      {41400, 5, st::gotoClassRoom, 5, {phase(st::gotoShop)}, nullptr, 41400},
      {39600, 4, st::finStudy, 5, {phase(st::gotoClassRoom)}, "main Goto Class", -1},
      {37800, 4, st::physicalMeasure, 4, {phase(st::finStudy)}, "main FreeTime", -1},
      {36000, 3, st::finStudy, 4, {phase(st::gotoClassRoom), phase(st::physicalMeasure)}, "main Goto Class", -1},
      {34200, 3, st::allSchoolMeetings, 3, {phase(st::finStudy)}, "main FreeTime", -1},
      {32400, 2, st::finStudy, 3, {phase(st::gotoClassRoom), phase(st::allSchoolMeetings)}, "main Goto Class", -1},
      {30600, 2, st::gotoClassRoom, 2, {phase(st::finStudy)}, "main FreeTime", -1},
      {28800, 1, st::gotoSchool, 2, {phase(st::gotoClassRoom)}, "main Goto Class", -1},
      {28700, 1, st::gotoSchool, 1, {phase(st::gotoSchool)}, nullptr, -1},
      {25200, 0, st::afterSchool, 0, {phase(st::gotoSchool)}, "main Goto School", 25200},
      // As after a slot load: the morning is already set, nobody is sent again.
      {25200, 0, st::gotoSchool, 1, {phase(st::gotoSchool)}, nullptr, -1},
      {25100, 0, st::afterSchool, 0, {phase(st::afterSchool)}, nullptr, -1},
  };
  GameRun run;
  run.startUp();
  Main* m = run.main();
  ASSERT_NE(m, nullptr);
  // Set by hand here, while the whole-cast test below reaches it through the menu click.
  m->loadComplete3 = true;
  for (const RowCase& c : cases) {
    m->datetime = c.datetime;
    m->timeSchedule = c.step;
    m->state = phase(c.phaseBefore);
    // Emptied for each row, so the line counts below cover a single step.
    run.log.clear();
    // Called directly with no frame run in between, so the clock moves only if the row sets it and
    // can be compared exactly.
    m->weekdayLadderStep();
    const std::string what = std::to_string(c.datetime) + " step " + std::to_string(c.step);
    EXPECT_EQ(m->timeSchedule, c.stepAfter) << what;
    EXPECT_TRUE(c.phasesAfter.contains(m->state)) << what << ": phase " << m->state;
    EXPECT_EQ(m->datetime, c.datetimeAfter < 0 ? c.datetime : c.datetimeAfter) << what;
    // All three messages are counted together, so a wrong line beside the right one fails too, as
    // does any line where none is due.
    const int lines = run.log.count("main Goto School") + run.log.count("main Goto Class") + run.log.count("main FreeTime");
    EXPECT_EQ(lines, c.line ? 1 : 0) << what;
    if (c.line) {
      EXPECT_TRUE(run.log.contains(c.line)) << what;
    }
  }
}

TEST(PhaseLadder, AfterASlotLoadTheMorningSendsNobody) {
  GameRun run;
  run.startUp();
  Main* m = run.main();
  m->loadComplete3 = true;
  Main::isTopMenu = false;
  m->playLoad(1);
  run.runFrames(3);
  // The step still moves on to 1 although nobody is sent, as in the table's row at 25200 with
  // gotoSchool already set.
  EXPECT_EQ(m->timeSchedule, 1);
  EXPECT_EQ(m->state, phase(st::gotoSchool));
  EXPECT_FALSE(run.log.contains("main Goto School"));
}

TEST(PhaseLadder, SkippingToClubTimeLeavesOutTheCleaning) {
  GameRun run;
  run.startUp();
  Main* m = run.main();
  m->loadComplete3 = true;
  Main::isTopMenu = false;
  Main::speed3 = 20;
  m->datetime = 36500;
  m->timeSchedule = 4;
  m->state = phase(st::gotoClassRoom);
  m->ClubTime();
  // The skip lands at step 8 with the club phase already set. At 53100 the ladder can then go
  // straight to step 9, without the return to 52200 that follows cleaning.
  EXPECT_EQ(m->datetime, 52200);
  EXPECT_EQ(m->timeSchedule, 8);
  EXPECT_EQ(m->state, phase(st::finStudyAll));
  bool cleaned = false;
  ASSERT_TRUE(run.runUntil(
      [&] {
        // Once true it stays true, so a cleaning phase that came and went before step 9 is still
        // caught.
        cleaned = cleaned || m->state == phase(st::cleanSchool);
        return m->timeSchedule == 9;
      },
      10));
  EXPECT_FALSE(cleaned);
  // A clock put back to 52200 would fail here.
  EXPECT_GE(m->datetime, 53100);
  EXPECT_EQ(m->state, phase(st::finStudyAll));
}

// One change of the school-wide phase or the ladder step, seen after a frame.
struct Change {
  int day;
  float before;  // the clock before the frame
  float after;
  int state;
  int step;
};

// Keeps the clock from before the frame that wrote the line, because the row's time lies between
// that value and the clock after the frame.
struct LineSeen {
  std::string text;
  int day;
  float before;
};

TEST(PhaseLadder, DayZeroOfTheWholeCast) {
  GameRun run;
  run.startUp();
  Main* m = run.main();
  ASSERT_TRUE(run.click("/Canvas/TopMenu/Button12"));
  ASSERT_TRUE(run.runUntil([&] { return m->loadComplete3; }, 3));
  // No phase is set yet, so the first morning row counts as a change.
  ASSERT_EQ(m->state, -1);
  // Fast-forward: the ladder, not the routines, is under test.
  constexpr float kSpeed = 2000;
  // The bound below comes to 10 * 2000 * 2.5 / 60 + 1, about 834. That is less than the 900
  // between the closest row times, 52200 and 53100, so one frame cannot span both. A higher speed
  // would lose this.
  Main::speed3 = kSpeed;
  // The largest clock step of one frame: night or club time.
  const float maxStep = 10 * kSpeed * 2.5f / 60 + 1;

  std::vector<Change> changes;
  std::vector<LineSeen> lines;
  int lastState = m->state;
  int lastStep = static_cast<int>(m->timeSchedule);
  // Starts at the present end of the log, so lines from the start-up and the menu are not counted.
  std::size_t logSeen = run.log.lines().size();
  auto schoolOfDayOne = [&] { return m->day == 1 && m->timeSchedule == 1; };
  float before = m->datetime;
  // The frame cap ends a run whose ladder gets stuck; the assertion after the loop then reports
  // it.
  for (int frame = 0; frame < 2000 && !schoolOfDayOne(); ++frame) {
    run.runFrames(1);
    // The position carries over between frames, so each log line is looked at once. This must come
    // before the update of before at the end of the loop, which would otherwise give the clock
    // after the frame.
    for (; logSeen < run.log.lines().size(); ++logSeen) {
      const std::string& text = run.log.lines()[logSeen].text;
      if (text.starts_with("main Goto") || text == "main FreeTime") lines.push_back({text, m->day, before});
    }
    const int step = static_cast<int>(m->timeSchedule);
    // Phase and step changing in the same frame make one entry, as at 28800. At 25200 they change
    // in separate frames and make two.
    if (m->state != lastState || step != lastStep) changes.push_back({m->day, before, m->datetime, m->state, step});
    lastState = m->state;
    lastStep = step;
    before = m->datetime;
  }
  ASSERT_TRUE(schoolOfDayOne());

  // The lines of day 0, each in the frame in which the clock reached its time.
  struct Expected {
    const char* text;
    float at;
  };
  const Expected expectedLines[] = {
      {"main Goto School", 25200}, {"main Goto Class", 28800}, {"main FreeTime", 30600},
      {"main Goto Class", 32400},  {"main FreeTime", 34200},   {"main Goto Class", 36000},
      {"main FreeTime", 37800},    {"main Goto Class", 39600}, {"main Goto Class", 46800},
      {"main FreeTime", 48600},    {"main Goto Class", 50400}, {"main Goto School", 25200},
  };
  // Stops here on a different count, as the loop indexes both lists with the same i.
  ASSERT_EQ(lines.size(), std::size(expectedLines));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].text, expectedLines[i].text) << i;
    EXPECT_EQ(lines[i].day, i + 1 < lines.size() ? 0 : 1) << i << ": nothing more until the next morning";
    // Together with the next check this places the row's time within one frame's reach of the
    // earlier clock. For 28800, a clock of 28300 passes, as 28300 + 834 is beyond it, while 27900
    // fails with 28734.
    EXPECT_LE(lines[i].before, expectedLines[i].at) << i;
    EXPECT_GT(lines[i].before + maxStep, expectedLines[i].at) << i;
  }

  // Every change of phase and step, and when it came.
  struct ExpectedChange {
    int day;
    float at;         // the clock time the row fired at
    float after;      // the clock the function set, -1 none
    std::set<int> states;
    int step;
  };
  const int lesson = phase(st::gotoClassRoom);
  const int breakTime = phase(st::finStudy);
  const int club = phase(st::finStudyAll);
  // Where a row sets the clock, the value after the frame is exact. Elsewhere the clock overshoots
  // by part of a frame, so -1 leaves it unchecked and only the time of firing is bracketed.
  const ExpectedChange expectedChanges[] = {
      {0, 25200, 25200, {phase(st::gotoSchool)}, 0},
      {0, 25200, -1, {phase(st::gotoSchool)}, 1},
      {0, 28800, -1, {lesson}, 2},
      {0, 30600, -1, {breakTime}, 2},
      {0, 32400, -1, {lesson, phase(st::allSchoolMeetings)}, 3},
      {0, 34200, -1, {breakTime}, 3},
      {0, 36000, -1, {lesson, phase(st::physicalMeasure)}, 4},
      {0, 37800, -1, {breakTime}, 4},
      {0, 39600, -1, {lesson}, 5},
      {0, 41400, 41400, {phase(st::gotoShop)}, 5},
      {0, 46800, -1, {lesson}, 6},
      {0, 48600, -1, {breakTime}, 6},
      {0, 50400, -1, {lesson}, 7},
      {0, 52200, 52200, {phase(st::cleanSchool)}, 8},
      {0, 53100, 52200, {club}, 8},
      {0, 53100, -1, {club}, 9},
      {0, 64800, 64800, {club}, 10},
      {0, 68400, 68400, {phase(st::afterSchool)}, 11},
      {1, -1, -1, {phase(st::afterSchool)}, 0},  // after midnight
      {1, 25200, 25200, {phase(st::gotoSchool)}, 0},
      {1, 25200, -1, {phase(st::gotoSchool)}, 1},
  };
  // A missing or extra change would shift every later pair, so the counts must agree first.
  ASSERT_EQ(changes.size(), std::size(expectedChanges));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Change& c = changes[i];
    const ExpectedChange& e = expectedChanges[i];
    EXPECT_EQ(c.day, e.day) << i;
    EXPECT_TRUE(e.states.contains(c.state)) << i << ": phase " << c.state;
    EXPECT_EQ(c.step, e.step) << i;
    // The midnight entry has no row time and is marked by a negative one.
    if (e.at >= 0) {
      EXPECT_LE(c.before, e.at) << i;
      EXPECT_GT(c.before + maxStep, e.at) << i;
    } else {
      // The day rolls over at the status tick after midnight, and the night step follows at once.
      EXPECT_GT(c.before, 86400 - maxStep) << i;
      // The clock has wrapped and has not yet reached the morning row.
      EXPECT_LT(c.after, 25200) << i;
    }
    if (e.after >= 0) {
      EXPECT_EQ(c.after, e.after) << i;
    }
  }
}

}  // namespace
