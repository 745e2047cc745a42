#pragma once
// Text: UTF-8 text drawn inside the element's rectangle (English, Chinese,
// Japanese and Spanish occur; the window builds its glyphs from
// collectUiCharacters). fontSize is in canvas units. A text lets pointers
// through to what lies under it unless raycastTarget is set.
//
// Alignment names in data files: "upper left", "upper center", "upper right",
// "middle left", "middle center", "middle right", "lower left", "lower center",
// "lower right". An unknown name logs a warning and keeps the alignment.
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace eng {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

const char* textAlignmentName(TextAlignment alignment);
// False when the name is not one of the nine.
bool parseTextAlignment(std::string_view name, TextAlignment& out);

class Text : public Graphic {
 public:
  Text() {
    color = Color::black();
    raycastTarget = false;
  }

  std::string text;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;

  void fields(FieldVisitor& v) override;
};

}  // namespace eng
