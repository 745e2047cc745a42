#include "game/character/character.h"

namespace game {

// Keeping apart from close neighbours; nobody walks yet, so there is nothing to separate.
void Character::personalSpace() {}

}  // namespace game
