#include "game/manager/main.h"

namespace game {

// The HUD buttons (group 0) and the top menu's buttons (group 1).
void Main::hudButtonClick(int) {}
void Main::topMenuButtonClick(int) {}

}  // namespace game
