#include "game/character/character.h"

namespace game {

// Fighting and the zombies' hunt are not written yet: a short pause, then
// free time.
eng::Routine Character::stateZombie() { return standInActivity(); }
eng::Routine Character::stateAttack() { return standInActivity(); }
eng::Routine Character::stateZombie2() { return standInActivity(); }
eng::Routine Character::stateBad() { return standInActivity(); }
eng::Routine Character::stateBasement() { return standInActivity(); }

// Zombies walk their path with the common walk step until they hunt.
void Character::Zombie() { followPath(); }

}  // namespace game
