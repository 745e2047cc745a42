/*
 * Converts text alignments to and from their names in data files, and passes a Text's fields to a
 * visitor.
 */
#include "engine/ui/text.h"

#include <array>

#include "engine/core/log.h"

namespace eng {
namespace {
// Indexed by the enum's value, so the order must match TextAlignment.
constexpr std::array<const char*, 9> kAlignmentNames = {
    "upper left", "upper center", "upper right",  "middle left", "middle center",
    "middle right", "lower left", "lower center", "lower right",
};
}  // namespace

const char* textAlignmentName(TextAlignment alignment) {
  return kAlignmentNames[static_cast<std::size_t>(alignment)];
}

bool parseTextAlignment(std::string_view name, TextAlignment& out) {
  for (std::size_t i = 0; i < kAlignmentNames.size(); ++i)
    if (name == kAlignmentNames[i]) {
      out = static_cast<TextAlignment>(i);
      return true;
    }
  return false;
}

void Text::fields(FieldVisitor& v) {
  v("text", text);
  v("fontSize", fontSize);
  // The visitor sees the name, not the number. A failed parse leaves `alignment` untouched, so the
  // warning can print the value that is kept.
  std::string align = textAlignmentName(alignment);
  v("alignment", align);
  if (v.loading() && !parseTextAlignment(align, alignment))
    logWarning("ui: unknown text alignment \"" + align + "\"; keeping " + textAlignmentName(alignment));
  Graphic::fields(v);
}

}  // namespace eng
