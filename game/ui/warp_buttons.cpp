#include "game/manager/main.h"

namespace game {

// The warp, time and weather menu's buttons (group 12).
void Main::warpButtonClick(int) {}

}  // namespace game
