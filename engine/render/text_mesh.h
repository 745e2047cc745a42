#pragma once
// TextMesh: text placed in the world (speech balloons, name plates,
// floating texts).
//
// The text lies in its object's local x-y plane, reading along +x with lines
// going down -y, and is seen the right way round from the -z side (a camera
// looking along the object's forward axis). '\n' breaks lines.
//
// Size: one line is lineHeight() = characterSize x fontSize / 10 local units
// tall (fontSize 0 means kDefaultFontSize, so characterSize alone sets the
// line height); a character is estimated at half a line wide, a wide
// (Chinese, Japanese) character at one line. localRect() is the text's box
// by those estimates, placed by `anchor`: the anchor point is the object's
// origin (UpperLeft puts the origin at the box's top-left corner). Lines are
// aligned inside the box by `alignment`. The window draws with the same
// metrics, so culling and drawing agree.
#include <string>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/renderer.h"

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextMeshAlignment { Left, Center, Right };

class TextMesh : public Renderer {
 public:
  static constexpr int kDefaultFontSize = 10;

  std::string text;  // UTF-8
  Color color = Color::white();
  float characterSize = 1;
  int fontSize = 0;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextMeshAlignment alignment = TextMeshAlignment::Left;

  float lineHeight() const;
  int lineCount() const;
  // Estimated width of one line of text in local units (header comment).
  float lineWidth(std::string_view line) const;
  Rect localRect() const;

  Bounds worldBounds() const override;
  bool hasContent() const override { return !text.empty(); }
  void fields(FieldVisitor& v) override;
};

}  // namespace eng
