#pragma once
// user: one game slot ("p1" or "p2"): the day, the zombie switches and the
// state of every character by roster number. Field order is the order of the
// stored text and must not change.
#include <array>

#include "engine/data/fields.h"
#include "game/services/record_sizes.h"

namespace game {

inline std::array<int, kRosterSlots> rosterFilledWith(int value) {
  std::array<int, kRosterSlots> entries;
  entries.fill(value);
  return entries;
}

struct user {
  int day = 0;
  int ZombieSpawn = 1;
  bool noZombie = false;
  // Never filled: kept as zeros so stored slots keep their shape.
  std::array<int, kRosterSlots> type{};
  std::array<int, kRosterSlots> fname{};
  std::array<int, kRosterSlots> lname{};
  std::array<float, kOpinionEntries> reputation{};  // entry a x 70 + b: how much a likes b
  std::array<bool, kRosterSlots> isDead{};
  std::array<bool, kRosterSlots> isExit{};
  std::array<int, kRosterSlots> money{};  // smallest money unit
  std::array<float, kRosterSlots> inteli{};
  std::array<int, kRosterSlots> lover = rosterFilledWith(-1);  // roster number, -1 none
  // The player's look at saving; loading a slot applies only clubNo.
  int sex = 0;
  int hairNo = 1;
  bool rev = false;
  int hairColor = 0;
  int megane = 0;
  int eyeColor = 0;
  int cosNo = 1;
  int clubNo = 0;
  int model = 0;

  void fields(eng::FieldVisitor& v);
};

// Brings values that index tables or drive counts back into range (logged).
void clampLoaded(user& slot);

}  // namespace game
