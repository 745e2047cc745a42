#include "game/character/character.h"

namespace game {

// Fleeing, pursuing, fighting and the zombies' hunt are not written yet: a
// short pause, then free time.
eng::Routine Character::stateEscape() { return standInActivity(); }
eng::Routine Character::stateEscape2() { return standInActivity(); }
eng::Routine Character::stateGotoAccident() { return standInActivity(); }
eng::Routine Character::stateGotoCapture() { return standInActivity(); }
eng::Routine Character::stateZombie() { return standInActivity(); }
eng::Routine Character::stateAttack() { return standInActivity(); }
eng::Routine Character::stateZombie2() { return standInActivity(); }
eng::Routine Character::stateBad() { return standInActivity(); }
eng::Routine Character::stateBasement() { return standInActivity(); }

}  // namespace game
