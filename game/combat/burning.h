#pragma once
// What a flame does to the character whose body it touches (the flame shot
// and the spreading fire): a character frozen in ice is thawed instead
// (animator back to speed 1, its hold lifted, its own look rebuilt over the
// ice, and its thanks started); one held still (carried, bitten, burning) or
// riding is left alone; anyone else burns to death without blood, along
// `forward`, with the flames on its torso and its scream.
//
// A body meets a flame with several bone colliders at once, and a thawed
// character is no longer held: so that the flame that thaws someone does not
// burn them with their next bone, each flame spares the one it last thawed
// (`thawedNo`, a roster number, -1 none).
#include "engine/math/vector.h"

namespace game {

class Character;
class Main;

// True when the touch thawed or burnt the character.
bool flameTouches(Character& c, Main* main, eng::Vector3 forward, int& thawedNo);

}  // namespace game
