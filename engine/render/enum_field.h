#pragma once
// Engine-internal: enum fields stored by name in data files ("Directional",
// "SolidColor"), so scene files stay readable and survive reordering of the
// C++ enumerators. A name the table does not know logs a warning and leaves
// the field at its current value.
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/fields.h"

namespace eng {

template <class E, std::size_t N>
void enumField(FieldVisitor& v, std::string_view name, E& value, const std::pair<E, const char*> (&names)[N]) {
  std::string text;
  for (const auto& [e, n] : names)
    if (e == value) text = n;
  v(name, text);
  if (!v.loading()) return;
  for (const auto& [e, n] : names)
    if (text == n) {
      value = e;
      return;
    }
  logWarning("unknown value \"" + text + "\" for " + std::string(name));
}

template <class E, std::size_t N>
const char* enumName(E value, const std::pair<E, const char*> (&names)[N]) {
  for (const auto& [e, n] : names)
    if (e == value) return n;
  return "";
}

}  // namespace eng
