#include "game/character/character.h"

namespace game {

// The normal face. Nothing of the face can be set yet: the face setters come
// with the ragdoll and face code.
void Character::NormalFace() {}

}  // namespace game
