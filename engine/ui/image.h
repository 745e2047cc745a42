#pragma once
// Image: a sprite by name drawn over the element's rectangle, tinted by its
// colour (an empty sprite name draws a plain rectangle of the colour).
#include <string>

#include "engine/ui/graphic.h"

namespace eng {

class Image : public Graphic {
 public:
  std::string sprite;

  void fields(FieldVisitor& v) override {
    v("sprite", sprite);
    Graphic::fields(v);
  }
};

}  // namespace eng
