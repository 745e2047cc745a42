#pragma once
// Rows 40 and 41 of the player's situations: the pumpkin that cures a
// converted zombie, and the dead body, the bin, the basement stairs and the
// gravel.
#include <string>
#include <string_view>

#include "game/player/action_rows.h"

namespace game {

class Character;

// The body part the player's hand takes a dead body of kind `kind` by;
// `draw` (0..2) chooses among the three parts of the kinds that have three
// and is ignored by the others.
std::string_view deadBodyGrip(int kind, int draw);
// The part `wanted` when `body` has it; otherwise (logged once per name) its
// hip bone, so that a body with another rig is still taken by the hand.
std::string dragGripOn(Character& body, std::string_view wanted);

}  // namespace game
