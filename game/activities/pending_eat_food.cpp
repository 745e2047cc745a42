#include "game/character/character.h"

namespace game {

// Held food is not eaten yet.
eng::Routine Character::eatFood() { co_return; }

}  // namespace game
