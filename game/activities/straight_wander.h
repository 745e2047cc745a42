#pragma once
// How a straight-line wanderer picks its next point: a whole-metre offset of
// -10..9 along each horizontal axis from where it stands, at the same height,
// drawn again while the straight line to it is blocked. The choice is a plain
// function of the draws and the line test, so it can be checked draw by draw.
#include <functional>

#include "engine/math/vector.h"
#include "game/activities/free_time_decision.h"

namespace game {

class Character;

inline constexpr int kWanderLineTests = 100;

// `from` + (x, 0, z) with x and z from draw(-10, 9), x first.
eng::Vector3 drawWanderTarget(const eng::Vector3& from, const FreeTimeDraw& draw);

// Draws a target and tests the line to it, at most kWanderLineTests times;
// the first free target wins, and after that many blocked tests the next
// draw is taken untested.
eng::Vector3 chooseWanderTarget(const eng::Vector3& from, const FreeTimeDraw& draw,
                                const std::function<bool(const eng::Vector3& target)>& blocked);

// Whether anything of the default layer, triggers included, lies on the
// straight line from the character to `target`. The character's own body is
// looked past: its bone colliders are triggers on the default layer and a
// line from inside the body would meet them first.
bool wanderLineBlocked(const Character& c, const eng::Vector3& target);

}  // namespace game
