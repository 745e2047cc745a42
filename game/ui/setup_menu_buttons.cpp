#include "game/manager/main.h"

namespace game {

// The setup menu's buttons (group 2).
void Main::setupMenuButtonClick(int) {}

}  // namespace game
