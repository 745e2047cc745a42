#pragma once
// The school's clubs by number (1..9; a PE lesson of a subject uses the same
// numbers): the activity a member goes to and the costume it must already
// wear, by sex (0: any costume).
#include "game/character/character.h"

namespace game {

struct ClubRow {
  Character::st activity;
  int maleCostume;
  int femaleCostume;

  int costumeFor(int sex) const { return sex == 1 ? maleCostume : femaleCostume; }
};

// nullptr for a number that names no club (0, 100 and up, ...).
const ClubRow* clubRowOf(int number);

}  // namespace game
