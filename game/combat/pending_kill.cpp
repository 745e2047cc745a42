#include "game/character/character.h"

namespace game {

// Death with blood comes with the fighting code: until then, the death
// without blood.
void Character::kill(eng::Vector3 forward, float attackpower, float delay) { noBloodkill(forward, attackpower, delay); }

}  // namespace game
