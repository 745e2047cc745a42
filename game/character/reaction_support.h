#pragma once
// What the witness reactions and the slow tick share: the incident states,
// the hand-over to a new state, and what a witness makes of the player's
// attack this frame (a character that saw the attack itself does not also
// react to the body as a find).
#include "game/character/character.h"

namespace game {

// Fleeing (escape, escape2), going to a body or pursuing.
inline bool inIncident(const Character& c) {
  return c.state >= static_cast<int>(Character::st::escape) && c.state <= static_cast<int>(Character::st::gotoCapture);
}

// The character takes up activity `s` at once.
inline void enterState(Character& c, Character::st s) {
  c.state = static_cast<int>(s);
  c.newGoal();
}

// The player is visibly attacking someone and `witness` notices: it aims a
// firearm itself within 20 m of the player, or sees the player within 15 m.
// Zombie mode is not taken into account here. Never true for the player's
// own body.
bool seesPlayerMurder(Character& witness);

}  // namespace game
