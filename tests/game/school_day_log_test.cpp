// A whole game day as the manager lives it: a new game without zombies run
// from the title's click to the next morning's "main Goto School", with every
// phase line the manager logs and every step of the day's ladder, each with
// its frame and clock, compared with the day recorded in
// tests/game/school_day_log.txt.
//
// The day's clock runs slower while a lesson is on and the ladder's random
// draws (an assembly instead of a lesson, the measurement) share the game's
// random source with the whole cast, so the record moves when anything the
// cast does moves: a faster frame must leave it as it is. A change that means
// to alter the day renews it with CAMPUS_RENEW_TEST_DATA=1 and says why.
//
// About 390,000 frames, six minutes and more even in the release build: the
// test runs only when CAMPUS_WHOLE_DAY=1 is set, in an optimised build, as a
// change to the frame's cost is checked (scripts/test leaves it out).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/files.h"
#include "game_fixture.h"

#ifndef CAMPUS_ASSETS_DIR
#define CAMPUS_ASSETS_DIR "assets"
#endif

namespace {

using game::Main;

const std::filesystem::path kRecord = std::filesystem::path(CAMPUS_ASSETS_DIR).parent_path() / "tests/game/school_day_log.txt";

// "frame 1234 day 0 clock 28800.0 step 2 state 11" and, for a logged phase
// line, ": " and the line.
std::string dayLine(std::int64_t frame, const Main& m, const std::string& text) {
  char head[96];
  std::snprintf(head, sizeof head, "frame %lld day %d clock %.1f step %d state %d", static_cast<long long>(frame),
                m.day, static_cast<double>(m.datetime), static_cast<int>(m.timeSchedule), m.state);
  std::string line = head;
  if (!text.empty()) {
    line += ": ";
    line += text;
  }
  line += '\n';
  return line;
}

TEST(SchoolDayLog, DayZeroRunsAsRecorded) {
#ifndef __OPTIMIZE__
  GTEST_SKIP() << "a whole game day runs in the release build";
#endif
  if (!std::getenv("CAMPUS_WHOLE_DAY")) GTEST_SKIP() << "a whole game day runs with CAMPUS_WHOLE_DAY=1";
  game_test::GameRun run;
  ASSERT_TRUE(run.enterPlay());
  Main* m = run.main();
  ASSERT_NE(m, nullptr);
  eng::Engine& engine = run.engine();
  const std::int64_t firstFrame = engine.time().frameCount;
  std::string day;
  int step = static_cast<int>(m->timeSchedule);
  int phase = m->state;
  // A day is about 388,000 frames; the limit only stops a clock that broke.
  constexpr std::int64_t kFrameLimit = 600000;
  run.log.clear();
  while (!(m->day == 1 && m->timeSchedule == 1) && engine.time().frameCount - firstFrame < kFrameLimit) {
    engine.frame();
    const std::int64_t frame = engine.time().frameCount - firstFrame;
    bool logged = false;
    for (const eng::LogLine& line : run.log.lines())
      if (line.text.rfind("main ", 0) == 0) {
        day += dayLine(frame, *m, line.text);
        logged = true;
      }
    run.log.clear();
    const int nowStep = static_cast<int>(m->timeSchedule);
    if (!logged && (nowStep != step || m->state != phase)) day += dayLine(frame, *m, "");
    step = nowStep;
    phase = m->state;
  }
  ASSERT_EQ(m->day, 1) << "the day did not end within " << kFrameLimit << " frames:\n" << day;

  if (std::getenv("CAMPUS_RENEW_TEST_DATA")) {
    std::ofstream out(kRecord, std::ios::binary);
    out << day;
    ASSERT_TRUE(out.good()) << "could not write " << kRecord;
    GTEST_SKIP() << "renewed " << kRecord;
  }
  const std::optional<std::string> recorded = eng::readFileText(kRecord);
  ASSERT_TRUE(recorded) << "no record at " << kRecord;
  EXPECT_EQ(day, *recorded);
}

}  // namespace
