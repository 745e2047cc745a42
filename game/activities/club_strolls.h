#pragma once
// The draws of the soccer and music clubs' strolls (a roll of 0..9999):
// how far from the spot a soccer member may wander, and whether a music
// member heads for the music room's seat (when the seat is free).
namespace game {

// 2 m for a roll up to 5000, 4 m above it.
float soccerStrollMetres(int roll);
// A roll up to 1000 goes for the seat.
bool musicSeatDrawn(int roll);

}  // namespace game
