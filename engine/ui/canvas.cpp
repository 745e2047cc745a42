/*
 * Turns a screen size into pixels per canvas unit, and keeps the canvas in its scene's component
 * list while attached.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {

float Canvas::scaleFactor(Vector2 screenPixels) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenPixels.x <= 0 || screenPixels.y <= 0) return 1;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms: 2560x720 against 1280x720 at match 0.5 gives 1 and 0, so 2^0.5, about
  // 1.41.
  const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
  const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::onAttach() { gameObject().scene().componentList<Canvas>().add(this, listSlot_); }
void Canvas::onDetach() { gameObject().scene().componentList<Canvas>().remove(listSlot_); }

}  // namespace eng
