#include "game/manager/main.h"

namespace game {

// The split-screen layout; the single view is the only one so far.
void Main::setVRmode() {}

}  // namespace game
