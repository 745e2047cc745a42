#include "game/character/character.h"

namespace game {

// Dragging holds a body by no joint yet: there is nothing to let go of.
void Character::dragDisConnect(int no2) { (void)no2; }

}  // namespace game
