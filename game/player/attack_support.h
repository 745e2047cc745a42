#pragma once
// What the player's attack rows share: the target in reach (nearer than
// 1 m, never the character carried in the arms), standing the player up,
// stepping up to the target and turning to whatever the attack aims at.
#include "game/player/action_rows.h"

namespace game {

class Character;

// The frame's target when it is strictly nearer than 1 m and not carried; nullptr otherwise.
Character* targetInReach(const ActionFrame& f);
// The crouch and the seated and sleeping poses let go.
void standUp(Character& player);
// The target stood up and frozen; the player turned to it, 0.5 m before it
// and 0.2 m to its own left.
void stepUpTo(Character& player, Character& target);
// With a target, the player turns to it and its head looks straight at it.
void faceTarget(Character& player, int target);
// The swing and kick flags the melee hitboxes read.
void startMelee(Main& m);

}  // namespace game
