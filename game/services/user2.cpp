/*
 * Stores head wear by field name and brings loaded hat numbers into 0..kHatCount.
 */
#include "game/services/user2.h"

#include "game/services/loaded_ranges.h"

namespace game {

void user2::fields(eng::FieldVisitor& v) {
  v("hatNo", hatNo);
  v("nekoMimi", nekoMimi);
}

void clampLoaded(user2& slot) { resetChoices("user2", "hatNo", slot.hatNo, 0, kHatCount, 0); }

}  // namespace game
