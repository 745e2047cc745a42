#pragma once
// Range repairs applied to a record right after it was read from the save
// store. Each repair logs one line naming the record and field, so a damaged
// or hand-edited save is visible in the log.
//
// Two kinds: a quantity (a count, a volume) moves to the nearest end of its
// range; a choice or reference (a layout, a body, a hat, a roster number) that
// is not one of the valid ones falls back to its default.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace game {

template <class Number>
std::string rangeText(Number lo, Number hi) {
  if constexpr (std::is_floating_point_v<Number>)
    return eng::formatFloat(lo) + ".." + eng::formatFloat(hi);
  else
    return std::to_string(lo) + ".." + std::to_string(hi);
}

template <class Number>
std::string numberText(Number v) {
  if constexpr (std::is_floating_point_v<Number>)
    return eng::formatFloat(v);
  else
    return std::to_string(v);
}

template <class Number>
void clampQuantity(std::string_view record, std::string_view field, Number& value, Number lo, Number hi) {
  const Number kept = std::clamp(value, lo, hi);
  if (kept == value) return;
  eng::logWarning(std::string(record) + "." + std::string(field) + " " + numberText(value) + " is outside " +
                  rangeText(lo, hi) + "; using " + numberText(kept));
  value = kept;
}

inline void resetChoice(std::string_view record, std::string_view field, int& value, int lo, int hi, int fallback) {
  if (value >= lo && value <= hi) return;
  eng::logWarning(std::string(record) + "." + std::string(field) + " " + std::to_string(value) + " is outside " +
                  rangeText(lo, hi) + "; using " + std::to_string(fallback));
  value = fallback;
}

template <std::size_t N>
void resetChoices(std::string_view record, std::string_view field, std::array<int, N>& values, int lo, int hi,
                  int fallback) {
  int repaired = 0;
  for (int& v : values) {
    if (v >= lo && v <= hi) continue;
    v = fallback;
    ++repaired;
  }
  if (repaired > 0)
    eng::logWarning(std::string(record) + "." + std::string(field) + ": " + std::to_string(repaired) +
                    " entries outside " + rangeText(lo, hi) + " set to " + std::to_string(fallback));
}

}  // namespace game
