#include "game/manager/main.h"

namespace game {

// The HUD buttons (group 0).
void Main::hudButtonClick(int) {}

}  // namespace game
