#include "game/manager/main.h"

namespace game {

// Some content opens on iOS only once the player has come back a few times
// and unlocked something.
bool Main::caniOS() const { return !iOS || (env1.playCount > 6 && unLockCount > 1); }

}  // namespace game
