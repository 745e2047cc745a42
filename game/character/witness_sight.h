#pragma once
// What a witness makes of the player's attack this frame, shared by the
// witness reactions and the slow tick's sightings (a character that saw the
// attack itself does not also react to the body as a find).
namespace game {

class Character;

// The player is visibly attacking someone and `witness` notices: it aims a
// firearm itself within 20 m of the player, or sees the player within 15 m.
// Zombie mode is not taken into account here. Never true for the player's
// own body.
bool seesPlayerMurder(Character& witness);

}  // namespace game
