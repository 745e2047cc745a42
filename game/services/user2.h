#pragma once
// user2: the hats and cat ears of every character in a slot ("p1b" or "p2b").
#include <array>

#include "engine/data/fields.h"
#include "game/services/record_sizes.h"

namespace game {

struct user2 {
  std::array<int, kRosterSlots> hatNo{};     // 0 none, else 1..kHatCount
  std::array<int, kRosterSlots> nekoMimi{};  // 0 none, 1..3 the cat-ear model

  void fields(eng::FieldVisitor& v);
};

// Brings values that index tables back into range (logged).
void clampLoaded(user2& slot);

}  // namespace game
