/*
 * Loads the food name table on first use and converts between a food's name and its index in the
 * list, in both directions.
 */
#include "game/activities/food_names.h"

#include "game/character/character_words.h"
#include "game/manager/table_file.h"

namespace game {

const FoodNames& foodNames() {
  static const FoodNames names = [] {
    constexpr const char* file = "tables/food_names.json";
    auto t = readTableFile<FoodNames>(file);
    // Both lists share one index, so their lengths must agree.
    expectTableLength(file, "entries", t.entries, characterWordTables().foods.size());
    return t;
  }();
  return names;
}

int foodEntryOf(const std::string& name) {
  const std::vector<FoodName>& entries = foodNames().entries;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].object == name || entries[i].entry == name) return static_cast<int>(i);
  return -1;
}

const std::string& foodObjectName(int entry) {
  static const std::string none;
  const std::vector<FoodName>& entries = foodNames().entries;
  // Also catches the -1 that foodEntryOf gives for an unknown name, before the cast to unsigned.
  if (entry < 0 || entry >= static_cast<int>(entries.size())) return none;
  return entries[static_cast<std::size_t>(entry)].object;
}

}  // namespace game
