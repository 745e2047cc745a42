/*
 * Finds a Chinese display name by scanning a table in file order. The table is read from its JSON
 * file at the first lookup and kept for the rest of the process.
 */
#include "game/ui/language_help.h"

#include "game/manager/table_file.h"

namespace game {
namespace {

const ItemDisplayNameTable& itemDisplayNames() {
  static const ItemDisplayNameTable table = [] {
    constexpr const char* file = "tables/item_names_zh.json";
    auto t = readTableFile<ItemDisplayNameTable>(file);
    expectTableLength(file, "names", t.names, 65);
    return t;
  }();
  return table;
}

}  // namespace

std::string LanguageHelp::GetStr(const std::string& name) {
  for (const ItemDisplayName& entry : itemDisplayNames().names)
    if (entry.name == name) return entry.text;
  return {};
}

}  // namespace game
