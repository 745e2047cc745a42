#include "game/character/character.h"

namespace game {

void Character::Player() {}

}  // namespace game
