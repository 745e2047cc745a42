/*
 * Turns the UI system's element list into ImGui draw commands, in list order, so later elements
 * cover earlier ones. Each element's rectangles are flipped and scaled to the framebuffer, then
 * its text or fill is drawn inside a clip rectangle, with an input field's contents on top of its
 * own graphic. Text takes one path: split into lines, measure each, place the block by alignment
 * fractions. Without a font or a draw list nothing is drawn.
 */
#include "engine/window/canvas_painter.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/window/gui_layer.h"

namespace eng {
namespace {

constexpr float kFieldFontShare = 0.55f;  // of the field's height
constexpr Color kPlaceholderColor{0.5f, 0.5f, 0.5f, 1.0f};

ImU32 toImColor(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
             std::clamp(c.a, 0.0f, 1.0f)));
}

// Screen pixels (bottom-left origin) to framebuffer pixels (top-left origin).
struct Mapping {
  // Framebuffer pixels per screen pixel, and the framebuffer height for the flip. With sy 1 and
  // height 720, a rectangle at y 100 and 50 tall spans 570 to 620 from the top.
  float sx, sy, height;
  ImVec2 topLeft(const Rect& r) const { return {r.x * sx, height - (r.y + r.height) * sy}; }
  ImVec2 bottomRight(const Rect& r) const { return {(r.x + r.width) * sx, height - r.y * sy}; }
};

// Points into the text it was laid out from, so it is valid only as long as that text is.
struct Line {
  const char* begin;
  const char* end;
  float width;
};

// Breaks the text into lines: at '\n', and where a line would pass wrapWidth.
std::vector<Line> layoutLines(const ImFont& font, float size, std::string_view text, float wrapWidth) {
  std::vector<Line> lines;
  const float scale = size / font.FontSize;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  while (true) {
    const char* paragraphEnd = std::find(p, end, '\n');
    // Runs at least once per paragraph, so an empty one still yields a line and keeps its height:
    // two newlines in a row between words give three lines.
    do {
      const char* lineEnd =
          wrapWidth > 0 ? font.CalcWordWrapPositionA(scale, p, paragraphEnd, wrapWidth) : paragraphEnd;
      if (lineEnd == p && p < paragraphEnd) ++lineEnd;  // one glyph wider than the box still goes somewhere
      lineEnd = std::min(lineEnd, paragraphEnd);
      // Drop the blanks a wrap leaves at the end of a line.
      const char* visibleEnd = lineEnd;
      while (visibleEnd > p && visibleEnd[-1] == ' ') --visibleEnd;
      lines.push_back({p, visibleEnd, font.CalcTextSizeA(size, FLT_MAX, 0, p, visibleEnd).x});
      p = lineEnd;
      while (p < paragraphEnd && *p == ' ') ++p;
    } while (p < paragraphEnd);
    if (paragraphEnd == end) break;
    p = paragraphEnd + 1;
  }
  return lines;
}

void drawTextBlock(ImDrawList& list, const ImFont& font, float size, std::string_view text, ImVec2 min, ImVec2 max,
                   float alignX, float alignY, ImU32 color) {
  if (text.empty() || size <= 0) return;
  const std::vector<Line> lines = layoutLines(font, size, text, max.x - min.x);
  const float blockHeight = size * static_cast<float>(lines.size());
  // The free height is shared out by alignY: a 40 pixel block in a 100 pixel box starts 0, 30 or
  // 60 down for 0, 0.5 and 1. For a block taller than the box the free height is negative, so
  // centred text sticks out at both ends.
  float y = min.y + (max.y - min.y - blockHeight) * alignY;
  for (const Line& line : lines) {
    const float x = min.x + (max.x - min.x - line.width) * alignX;
    list.AddText(&font, size, ImVec2(x, y), color, line.begin, line.end);
    y += size;
  }
}

void alignmentOf(TextAlignment a, float& x, float& y) {
  const int i = static_cast<int>(a);  // rows of three: upper, middle, lower
  // Value 5 is column 2 of row 1, so x is 1 and y is 0.5: middle right.
  x = 0.5f * static_cast<float>(i % 3);
  y = 0.5f * static_cast<float>(i / 3);
}

}  // namespace

void paintCanvas(const UiSystem& ui, GuiLayer& gui, int framebufferWidth, int framebufferHeight, int screenWidth,
                 int screenHeight) {
  const ImFont* font = gui.font();
  ImDrawList* list = gui.drawList();
  if (!font || !list) return;
  // A screen size of 0 falls back to a scale of 1 instead of dividing by zero.
  const Mapping map{screenWidth > 0 ? static_cast<float>(framebufferWidth) / screenWidth : 1.0f,
                    screenHeight > 0 ? static_cast<float>(framebufferHeight) / screenHeight : 1.0f,
                    static_cast<float>(framebufferHeight)};
  for (const UiElement& e : ui.elements()) {
    // Must come before the push below, or the clip stack would be left one entry too deep.
    if (e.clip.width <= 0 || e.clip.height <= 0) continue;
    list->PushClipRect(map.topLeft(e.clip), map.bottomRight(e.clip), true);
    const ImVec2 min = map.topLeft(e.screenRect), max = map.bottomRight(e.screenRect);
    if (const auto* text = dynamic_cast<const Text*>(e.graphic)) {
      gui.requireCharacters(text->text);
      float ax = 0, ay = 0;
      alignmentOf(text->alignment, ax, ay);
      // A fontSize of 20 under a frame scale of 1.5 and an sy of 2 is drawn 60 pixels high.
      drawTextBlock(*list, *font, static_cast<float>(text->fontSize) * e.frame.scale.y * map.sy, text->text, min, max,
                    ax, ay, toImColor(text->color));
    } else if (dynamic_cast<const Image*>(e.graphic)) {
      list->AddRectFilled(min, max, toImColor(e.graphic->color));
    }
    if (const auto* field = e.graphic->gameObject().getComponent<InputField>()) {
      const bool empty = field->text.empty();
      const std::string& shown = empty ? field->placeholder : field->text;
      gui.requireCharacters(shown);
      const float height = max.y - min.y;
      const float size = height * kFieldFontShare;
      const float pad = height * 0.2f;
      const ImVec2 innerMin(min.x + pad, min.y), innerMax(max.x - pad, max.y);
      const ImU32 color = toImColor(empty ? kPlaceholderColor : Color::black());
      list->PushClipRect(innerMin, innerMax, true);
      // The box is widened by a million pixels so the line does not wrap; the clip rectangle
      // pushed above cuts it at the real inner edge. The horizontal alignment must stay 0, since
      // any other would place the text by the false width.
      drawTextBlock(*list, *font, size, shown, innerMin, ImVec2(innerMax.x + 1e6f, innerMax.y), 0, 0.5f, color);
      // Doubled seconds modulo 2 show the caret for half a second, then hide it for the next half.
      if (field->isFocused() && static_cast<int>(ImGui::GetTime() * 2) % 2 == 0) {
        // With an empty text the placeholder is what is shown, so its width is ignored and the
        // caret stands at the start.
        const float caretX = innerMin.x + (empty ? 0 : font->CalcTextSizeA(size, FLT_MAX, 0, shown.c_str()).x);
        const float mid = (min.y + max.y) * 0.5f;
        list->AddLine(ImVec2(caretX + 1, mid - size * 0.5f), ImVec2(caretX + 1, mid + size * 0.5f),
                      toImColor(Color::black()), std::max(1.0f, size * 0.06f));
      }
      list->PopClipRect();
    }
    list->PopClipRect();
  }
}

void paintFullScreenMessage(GuiLayer& gui, int framebufferWidth, int framebufferHeight, std::string_view text) {
  const ImFont* font = gui.font();
  ImDrawList* list = gui.drawList();
  if (!font || !list) return;
  gui.requireCharacters(text);
  const ImVec2 max(static_cast<float>(framebufferWidth), static_cast<float>(framebufferHeight));
  list->AddRectFilled(ImVec2(0, 0), max, toImColor(Color::black()));
  drawTextBlock(*list, *font, GuiLayer::kFontPixels, text, ImVec2(0, 0), max, 0.5f, 0.5f, toImColor(Color::white()));
}

}  // namespace eng
