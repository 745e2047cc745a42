#pragma once
// The pitch of the batting game's pitcher: its speed from the drawn base
// speed and the pitcher's record, and the figure the player's status line
// shows for it.
namespace game {

// `v` (metres per second, drawn 4..7) times, in this order: 0.9 for a roster
// number divisible by 3, 1.2 for one of remainder 1; 1.6 for a boy; 1.7 for a
// girl of body model 3; 1.9 for roster number 62.
float pitchSpeed(int rosterNo, int sex, int model, float v);
// The speed times 10, truncated (6.99 shows as 69).
int pitchSpeedFigure(float v);

}  // namespace game
