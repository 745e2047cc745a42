#pragma once
// Which touches belong to which half of the play screen. The screen is split
// at 40 % of its width: the movement stick lives left of the line, the camera
// stick right of it. A finger exactly on the line belongs to the right touch
// surface but moves neither stick.
//
// With two or more fingers down, a control looks at the first two touches
// only: the later of the two that lies on its side wins; with neither on its
// side, the primary pointer (the first touch, or the mouse) decides.
#include "engine/math/vector.h"

namespace game {

enum class TouchSide {
  Left,        // x < line
  Right,       // x >= line (the right touch surface)
  RightStrict  // x > line (the right stick)
};

inline constexpr float kTouchSplit = 0.4f;  // of the screen width

// Whether a screen x (pixels) lies on the side, for a screen this wide.
bool onTouchSide(float x, TouchSide side, float screenWidth);
// The pointer this side listens to now (screen pixels), chosen as above.
eng::Vector2 touchPointFor(TouchSide side);
// Whether that pointer lies on the side.
bool isTouchOk(TouchSide side);

}  // namespace game
