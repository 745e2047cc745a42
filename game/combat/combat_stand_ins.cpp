#include "game/character/character.h"

namespace game {

// Fighting is not written yet: a short pause, then free time.
eng::Routine Character::stateAttack() { return standInActivity(); }
eng::Routine Character::stateBad() { return standInActivity(); }
eng::Routine Character::stateBasement() { return standInActivity(); }

}  // namespace game
