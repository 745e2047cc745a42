#include "game/character/character.h"

namespace game {

// Conversations begun on a character's own initiative come with the social
// rules for starting them; until then nobody starts one.
void Character::talkNearest() {}

}  // namespace game
