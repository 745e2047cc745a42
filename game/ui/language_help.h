#pragma once
// LanguageHelp: the Chinese display name of a carried or pickable object, by
// its item name (exact, case-sensitive), from assets/tables/item_names_zh.json.
#include <string>
#include <vector>

#include "engine/data/fields.h"

namespace game {

struct ItemDisplayName {
  std::string name;
  std::string text;

  void fields(eng::FieldVisitor& v) {
    v("name", name);
    v("text", text);
  }
};

struct ItemDisplayNameTable {
  std::vector<ItemDisplayName> names;  // first equal name wins

  void fields(eng::FieldVisitor& v) { v("names", names); }
};

class LanguageHelp {
 public:
  // The Chinese name, or the empty text for a name the table lacks.
  static std::string GetStr(const std::string& name);
};

}  // namespace game
