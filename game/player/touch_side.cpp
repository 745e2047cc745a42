/*
 * Decides which pointer a screen side listens to and whether that pointer lies on the side, by
 * comparing its x with one split line.
 */
#include "game/player/touch_side.h"

#include "engine/input/input.h"

namespace game {

bool onTouchSide(float x, TouchSide side, float screenWidth) {
  // On a screen 1000 wide the line is 400: x = 400 is Right, but neither Left nor RightStrict.
  const float line = kTouchSplit * screenWidth;
  switch (side) {
    case TouchSide::Left:
      return x < line;
    case TouchSide::Right:
      return x >= line;
    case TouchSide::RightStrict:
      return x > line;
  }
  return false;
}

eng::Vector2 touchPointFor(TouchSide side) {
  const eng::Input& in = eng::input();
  eng::Vector2 point = in.primaryPointerPosition();
  if (in.touchCount() >= 2) {
    const auto width = static_cast<float>(in.screenWidth());
    for (int i = 0; i < 2; ++i) {
      const eng::Vector2 p = in.getTouch(i).position;
      // No break, so the second touch overrides the first: with touches at 100 and 200 of 1000,
      // Left gets 200.
      if (onTouchSide(p.x, side, width)) point = p;
    }
  }
  return point;
}

bool isTouchOk(TouchSide side) {
  return onTouchSide(touchPointFor(side).x, side, static_cast<float>(eng::input().screenWidth()));
}

}  // namespace game
