// The clock text and the day's ordinal as the status line shows them; the day
// clock's own step (rollover, hourly events, sun, sky, hands) is not here.
#include "engine/core/format.h"
#include "game/manager/main.h"

namespace game {

std::string Main::getDatetime() {
  const int seconds = static_cast<int>(datetime);
  return eng::formatZeroPadded(seconds / 3600, 2) + ":" + eng::formatZeroPadded(seconds % 3600 / 60, 2);
}

std::string Main::numberName(int num) {
  const char* suffix = num == 1 ? "st" : num == 2 ? "nd" : num == 3 ? "rd" : "th";
  return std::to_string(num) + suffix;
}

}  // namespace game
