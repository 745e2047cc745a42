#pragma once
// The characters' food list (Character::foods) tied to the food templates
// (assets/tables/food_names.json, read once per process at first use): the
// list holds display names, while a held food object carries the object name
// of its template ("foods/Cola" makes "Cola"). Entry i of one is entry i of
// the other.
#include <string>
#include <vector>

#include "engine/data/fields.h"

namespace game {

struct FoodName {
  std::string entry;   // as in Character::foods
  std::string object;  // the held object's name
  void fields(eng::FieldVisitor& v) {
    v("entry", entry);
    v("object", object);
  }
};

struct FoodNames {
  std::vector<FoodName> entries;
  void fields(eng::FieldVisitor& v) { v("entries", entries); }
};

const FoodNames& foodNames();

// The food-list entry that is the medicine, never eaten.
inline constexpr int kMedicineEntry = 13;

// The entry whose object name or own text is `name`, -1 for none.
int foodEntryOf(const std::string& name);
// The object name of food-list entry `entry` ("" outside the list).
const std::string& foodObjectName(int entry);

}  // namespace game
