/*
 * Translates between layer names and numbers through a table of 32 names, which is read from
 * project.json on first use and then stays fixed for the rest of the process.
 */
#include "engine/scene/layers.h"

#include <array>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_parse.h"

namespace eng {
namespace {
const std::array<std::string, 32>& names() {
  static const std::array<std::string, 32> table = [] {
    std::array<std::string, 32> t{};
    t[kDefaultLayer] = "Default";
    t[kIgnoreRaycastLayer] = "Ignore Raycast";
    auto path = resourcePath("project.json");
    auto text = path ? readFileText(*path) : std::nullopt;
    if (!text) return t;
    auto doc = parseJsonText<JsonLookup>(*text);
    if (doc.is_discarded() || !doc.contains("layers") || !doc["layers"].is_array()) {
      logWarning("project.json: no readable \"layers\" list; only Default and Ignore Raycast are named");
      return t;
    }
    const auto& list = doc["layers"];
    // Entries past the 32nd are dropped. An empty or non-string entry leaves its slot alone, so 0
    // and 2 keep their built-in names unless the file gives others.
    for (std::size_t i = 0; i < list.size() && i < t.size(); ++i)
      if (list[i].is_string() && !list[i].get<std::string>().empty()) t[i] = list[i].get<std::string>();
    return t;
  }();
  return table;
}
}  // namespace

int layerFromName(std::string_view name) {
  const auto& t = names();
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!t[i].empty() && t[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& layerName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < 32 ? names()[static_cast<std::size_t>(layer)] : none;
}

// Sets one bit per known name: the names of layers 0 and 2 give 1 | 4 = 5.
std::uint32_t layerMask(std::initializer_list<std::string_view> list) {
  std::uint32_t mask = 0;
  for (auto n : list)
    if (int l = layerFromName(n); l >= 0) mask |= 1u << l;
  return mask;
}

}  // namespace eng
