#include "game/manager/main.h"

namespace game {

// Shows a character's phone timeline (group 7).
void Main::showTimeline(int) {}

}  // namespace game
