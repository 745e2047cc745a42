#pragma once
// missionData: mission progress, saved under "mis1".
#include <array>

#include "engine/data/fields.h"
#include "game/services/record_sizes.h"

namespace game {

struct missionData {
  int GP = 50;
  // Per mission number: 0 not achieved, 1 reward claimable, 2 reward taken.
  std::array<int, kMissionSlots> locked{};

  void fields(eng::FieldVisitor& v);
};

}  // namespace game
