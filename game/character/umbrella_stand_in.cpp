#include "game/character/character.h"

namespace game {

// Umbrellas in the rain come with the weather's effects on characters.
void Character::updateKasa() {}

}  // namespace game
