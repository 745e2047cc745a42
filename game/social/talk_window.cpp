#include "game/manager/main.h"

namespace game {

// The talk window's buttons (group 14).
void Main::talkWindowButtonClick(int) {}

}  // namespace game
