#pragma once
// Canvas: the screen that a tree of UI elements is laid out on (the game's
// "/Canvas"). Screen space only: the canvas covers the whole screen, whatever
// its own transform says.
//
// Scaling: one canvas unit is `scaleFactor` screen pixels, where
//   scaleFactor = (screenWidth / referenceWidth)^(1 - match) * (screenHeight / referenceHeight)^match
// with match = matchWidthOrHeight in 0..1 (0 follows the width, 1 the height;
// between them the ratios blend geometrically, so a screen twice as wide and
// half as high at 0.5 keeps the scale 1). A layout made for the reference
// resolution therefore fills any screen of the same shape.
#include "engine/data/fields.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/component_list.h"

namespace eng {

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280, 720};  // pixels
  float matchWidthOrHeight = 0;            // 0 width .. 1 height

  void fields(FieldVisitor& v) override {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }

  // Pixels per canvas unit on a screen of this size (1 for a degenerate reference).
  float scaleFactor(Vector2 screenPixels) const;

  void onAttach() override;
  void onDetach() override;

 private:
  std::size_t listSlot_ = ComponentListBase::kNotListed;
};

}  // namespace eng
