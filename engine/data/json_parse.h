#pragma once
// Engine-internal: the one way engine code parses JSON text. Every text the
// game reads may come from outside (the save file and the preferences are the
// player's to edit, data files can be damaged), so nesting is bounded before
// any value is built: a text nested deeper than kMaxJsonDepth arrays and
// objects is refused like a syntax error. Only engine .cpp files include this
// header.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// The deepest nesting of arrays and objects a JSON text may have. The game's
// data files are at most about 20 deep and save records 2; deeper values could
// exhaust the stack when they are copied or walked.
inline constexpr std::size_t kMaxJsonDepth = 256;

// True when no array or object in `text` is nested deeper than `limit`;
// brackets inside strings do not count. Linear, allocates nothing.
bool jsonDepthWithin(std::string_view text, std::size_t limit = kMaxJsonDepth);

// Keeps members in the order of the text.
using JsonValue = nlohmann::ordered_json;
// Sorted members: for texts only read by name (records, tables, settings).
// Building it takes logarithmic time per member, where an ordered object
// searches all earlier members for every new one.
using JsonLookup = nlohmann::json;

// Parses a JSON text that is nested at most kMaxJsonDepth deep. Anything else
// gives a discarded value, with "not valid JSON" or "nested deeper than 256
// levels" in `*error` when given. Never throws.
template <class Json>
Json parseJsonText(std::string_view text, std::string* error = nullptr) {
  if (!jsonDepthWithin(text)) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return Json(Json::value_t::discarded);
  }
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() && error) *error = "not valid JSON";
  return doc;
}

}  // namespace eng
