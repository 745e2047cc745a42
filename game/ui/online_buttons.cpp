#include "game/manager/main.h"

namespace game {

// The mission list (group 4), chat (10), other players (11) and lottery (13) buttons.
void Main::missionButtonClick(int) {}
void Main::chatButtonClick(int) {}
void Main::ghostButtonClick(int) {}
void Main::kujiButtonClick(int) {}

}  // namespace game
