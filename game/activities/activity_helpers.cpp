/*
 * Sorts characters by type number and held items by object name, and uses the item names to choose
 * eating sounds and to find bags to let go.
 */
#include <string>

#include "engine/scene/object.h"
#include "game/activities/food_names.h"
#include "game/body/item_release.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

bool Character::isTeacher(int type0) { return (type0 >= 1 && type0 <= 5) || type0 == 45; }

// Medicine has an entry in the food table but does not count as food; a negative entry means the
// name is not listed.
bool Character::isFoods(const eng::ObjectRef& ob) const {
  if (!ob) return false;
  const int entry = foodEntryOf(ob->name());
  return entry >= 0 && entry != kMedicineEntry;
}

bool Character::isDrink(const eng::ObjectRef& ob) const {
  if (!ob) return false;
  const std::string& name = ob->name();
  return name == "Cola" || name == "water_bottle" || name == "Milk" || name == "drink" || name == "Beer";
}

void Character::EatOrDrinkSound() {
  if (!holdItem) return;
  const std::string eating = main ? main->se24 : std::string();
  if (holdItem->name() == "tray") {
    playSound(eating);
  } else if (isFoods(holdItem)) {
    // The drink test runs only for listed foods, so a drink name missing from the table plays
    // nothing and leaves urine unchanged.
    if (isDrink(holdItem)) {
      playSound(main ? main->se23 : std::string());
      urine += 20;
    } else {
      playSound(eating);
    }
  }
}

void Character::dropBag() {
  for (const char* bag : {"bag", "bag2", "bag3"}) {
    struct Slot {
      // References, so releaseItem() is handed the character's own fields although the loop copies
      // the Slot.
      eng::ObjectRef& item;
      int& itemNo;
    };
    for (Slot slot : {Slot{holdItem, isItemHave}, Slot{holdItem2, isItemHave2}}) {
      if (slot.item && slot.item->name() == bag) releaseItem(slot.item, slot.itemNo);
    }
  }
}

}  // namespace game
