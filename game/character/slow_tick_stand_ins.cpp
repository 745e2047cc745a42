#include "game/character/character.h"

namespace game {

// No sightings, errands or complaints yet.
bool Character::slowTick() { return false; }
bool Character::needErrands() { return false; }

// A character in conversation stays where it is; the turn to the partner
// comes with the conversations themselves.
bool Character::faceTalkPartner() { return isCommunicate && talkingNo >= 0; }

}  // namespace game
