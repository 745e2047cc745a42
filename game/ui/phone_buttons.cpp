#include "game/manager/main.h"

namespace game {

// The phone's buttons (group 5) and its contact rows (groups 6 and 9).
void Main::phoneButtonClick(int) {}
void Main::callContact(int) {}
void Main::deleteContact(int) {}

}  // namespace game
