#include "game/character/character.h"

namespace game {

// Nobody reacts to what the player does in view yet, and nobody notices
// intruders.
bool Character::witnessReactions() { return false; }
void Character::intrusionCheck() {}

}  // namespace game
