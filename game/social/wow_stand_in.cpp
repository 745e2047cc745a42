#include "game/character/character.h"

namespace game {

// The onlookers' reaction comes with following and calling; until then a
// remarkable deed draws nobody over.
void Character::wow(bool) {}

}  // namespace game
