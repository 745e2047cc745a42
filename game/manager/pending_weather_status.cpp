// Least bodies until the status line and the weather land: the status line
// still reads the clock, which carries the day rollover and the hourly events.
#include "game/manager/main.h"

namespace game {

void Main::updateStatusText() { getDatetime(); }
void Main::Sunny() {}
void Main::Rainny() {}

}  // namespace game
