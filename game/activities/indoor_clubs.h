#pragma once
// The choices of the indoor clubs' turns, by the turn's roll of 0..9999, so
// each band can be checked roll by roll.
namespace game {

// Cooking and gardening members wander within 2 m of their club spot on a
// roll up to 5000, within 4 m above it.
float millAboutRadius(int roll);

// A karate turn: the animator trigger of the move, "Nage" (a throw, with a
// shout) up to 1000, "Punch" to 2500, "Kick2" to 4000, "Kick" to 5500;
// nullptr above 5500, a short walk about the dojo instead.
const char* karateMoveFor(int roll);

// A game-club turn on a roll up to 2999 stands up and wanders (30 %).
bool gameClubStandsUp(int roll);

}  // namespace game
