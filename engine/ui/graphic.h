#pragma once
// Graphic: the drawn part of a UI element (Image, Text). Only graphics are hit
// by pointers: an enabled graphic on an active object whose raycastTarget is
// set catches the pointers over its rectangle, whatever its colour's alpha
// (a fully transparent image is how an invisible touch area is made).
#include "engine/data/fields.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace eng {

class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  void fields(FieldVisitor& v) override {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }
};

}  // namespace eng
