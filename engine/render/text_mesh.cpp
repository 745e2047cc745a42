/*
 * Measures text by estimate, without a font, and places its box around the anchor. lineWidth
 * decodes UTF-8 one code point at a time and adds half or whole line heights. localRect builds the
 * box from the widest line and the line count, and worldBounds carries that box into the world.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/render/enum_field.h"
#include "engine/scene/object.h"

namespace eng {
namespace {

constexpr std::pair<TextAnchor, const char*> kAnchorNames[] = {
    {TextAnchor::UpperLeft, "UpperLeft"},     {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},   {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},     {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
};
constexpr std::pair<TextMeshAlignment, const char*> kAlignmentNames[] = {
    {TextMeshAlignment::Left, "Left"},
    {TextMeshAlignment::Center, "Center"},
    {TextMeshAlignment::Right, "Right"},
};

// Next code point of UTF-8 text; a stray byte counts as one narrow character.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length. For C3 A9, 0xC3 >> 5 is 6, so two bytes: 0x03 << 6
  // | 0x29 gives U+00E9.
  int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the text falls back to one byte, so no read passes the end.
  if (i + len > s.size()) len = 1;
  char32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

// The excluded range holds halfwidth forms, which are narrow despite their high code points.
bool isWide(char32_t cp) { return cp >= 0x2E80 && !(cp >= 0xFF61 && cp <= 0xFFDC); }

}  // namespace

float TextMesh::lineHeight() const {
  return characterSize * static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize) / 10.0f;
}

int TextMesh::lineCount() const {
  // A trailing line break counts as one more, empty line.
  return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

float TextMesh::lineWidth(std::string_view line) const {
  float ems = 0;
  // nextCodePoint advances i, hence no step in the loop head.
  for (std::size_t i = 0; i < line.size();) ems += isWide(nextCodePoint(line, i)) ? 1.0f : 0.5f;
  return ems * lineHeight();
}

Rect TextMesh::localRect() const {
  float width = 0;
  std::string_view rest = text;
  for (;;) {
    const std::size_t nl = rest.find('\n');
    width = std::max(width, lineWidth(rest.substr(0, nl)));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  const float height = static_cast<float>(lineCount()) * lineHeight();
  // Relies on TextAnchor being declared row by row, three to a row: MiddleRight is 5, so column 2
  // and row 1, giving x = -width and y = -height / 2.
  const int a = static_cast<int>(anchor);
  const int column = a % 3, row = a / 3;  // column 0 left, row 0 upper
  const float x = -width * 0.5f * static_cast<float>(column);
  const float y = -height * (1.0f - 0.5f * static_cast<float>(row));
  return {x, y, width, height};
}

Bounds TextMesh::worldBounds() const {
  const Rect r = localRect();
  const Bounds local = Bounds::fromMinMax({r.x, r.y, 0}, {r.x + r.width, r.y + r.height, 0});
  return local.transformed(transform().localToWorldMatrix());
}

void TextMesh::fields(FieldVisitor& v) {
  Renderer::fields(v);
  v("text", text);
  v("color", color);
  v("characterSize", characterSize);
  v("fontSize", fontSize);
  enumField(v, "anchor", anchor, kAnchorNames);
  enumField(v, "alignment", alignment, kAlignmentNames);
}

}  // namespace eng
