/*
 * Supplies local calendar time and converts it to seconds. Both clocks pass their date through
 * epochSecondsOf, and wallClock() returns the clock behind the pointer in currentClock(), which
 * setWallClock replaces.
 */
#include "engine/core/time.h"

#include <chrono>
#include <ctime>

namespace eng {

std::int64_t epochSecondsOf(const LocalDateTime& t) {
  // Howard Hinnant's days_from_civil.
  int y = t.year - (t.month <= 2 ? 1 : 0);
  // Rounds down rather than toward zero, so negative years fall into the right 400-year era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Counting months from March (0) puts the leap day last in the year.
  const unsigned mp = static_cast<unsigned>(t.month + (t.month > 2 ? -3 : 9));
  const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(t.day) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gives era 4 and day 135080 within it: 584388 + 135080 - 719468 = 0.
  const std::int64_t days = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime SystemWallClock::localNow() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&tt, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // std::tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

std::int64_t SystemWallClock::localEpochSeconds() const { return epochSecondsOf(localNow()); }

std::int64_t FixedWallClock::localEpochSeconds() const { return epochSecondsOf(at_); }

namespace {
const WallClock*& currentClock() {
  static SystemWallClock system;
  static const WallClock* clock = &system;
  return clock;
}
}  // namespace

void setWallClock(const WallClock* clock) {
  // SystemWallClock holds no state, so this instance reads the same as the one in currentClock().
  static SystemWallClock system;
  currentClock() = clock ? clock : &system;
}

const WallClock& wallClock() { return *currentClock(); }

}  // namespace eng
