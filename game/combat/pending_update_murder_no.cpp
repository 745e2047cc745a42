#include "game/character/character.h"

namespace game {

// Nobody forgets a culprit yet.
void Character::updateMurderNo() {}

}  // namespace game
