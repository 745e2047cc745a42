/*
 * Keeps integer preferences in one in-memory JSON object, filled from disk on first use. The get,
 * set and delete calls go through values(), which runs readStored only while loaded() is empty.
 * save() writes the whole object back, and reload() empties the optional so that the next access
 * reads the file again.
 */
#include "engine/core/prefs.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_parse.h"

namespace eng::prefs {
namespace {
using Json = nlohmann::ordered_json;

std::filesystem::path filePath() { return dataFolder() / "prefs.json"; }

Json readStored() {
  const auto path = filePath();
  removeInterruptedWrites(path);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Json::object();
  const auto text = readFileText(path);
  // An unreadable file becomes null and is then handled like a malformed one.
  Json doc = text ? parseJsonText<Json>(*text) : Json();
  if (!doc.is_object()) {
    logError("prefs: " + path.string() + " is not a preferences file; starting with none");
    keepCorruptCopy(path);
    return Json::object();
  }
  Json kept = Json::object();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const Json& v = it.value();
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64 would be -1 and
    // pass the range check.
    const bool fitsInt =
        v.is_number_integer() &&
        (v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                      v.get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (fitsInt) {
      // Only int members are kept, so getInt can convert without checking; skipped ones are gone
      // from the file after the next successful save().
      kept[it.key()] = v.get<int>();
    } else {
      logWarning("prefs: skipping \"" + it.key() + "\", not a whole number");
    }
  }
  return kept;
}

std::optional<Json>& loaded() {
  static std::optional<Json> values;
  return values;
}

Json& values() {
  auto& v = loaded();
  if (!v) v = readStored();
  return *v;
}
}  // namespace

int getInt(std::string_view key, int fallback) {
  const Json& v = values();
  const auto it = v.find(std::string(key));
  return it == v.end() ? fallback : it->get<int>();
}

void setInt(std::string_view key, int value) { values()[std::string(key)] = value; }

bool hasKey(std::string_view key) { return values().contains(std::string(key)); }

void deleteKey(std::string_view key) { values().erase(std::string(key)); }

// Invalid UTF-8 in a key is replaced, where the default handler would throw.
bool save() { return writeFileAtomic(filePath(), values().dump(-1, ' ', false, Json::error_handler_t::replace)); }

void reload() { loaded().reset(); }

}  // namespace eng::prefs
