// Pending: the name plate refresh is built with names and balloons; until it
// lands the binding calls these and the plate keeps its text.
#include "game/character/character.h"

namespace game {

void Character::UpdateStatusName() {}

void Character::UpdateStatusName(int) {}

}  // namespace game
