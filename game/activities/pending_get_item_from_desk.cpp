/*
 * Ends the desk look at once, changing nothing on the character.
 */
#include "game/character/character.h"

namespace game {

eng::Routine Character::stateGetItemFromDesk() { co_return; }

}  // namespace game
