#include "game/character/character.h"

namespace game {

// Following the player and answering a call are not written yet: a short
// pause, then free time.
eng::Routine Character::stateFollowMe() { return standInActivity(); }
eng::Routine Character::stateCall() { return standInActivity(); }

}  // namespace game
