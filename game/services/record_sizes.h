#pragma once
// Sizes and ranges shared by the save records. A stored value outside them
// would index past a table or drive a count the game cannot serve, so the
// records' clampLoaded functions bring it back right after reading.
#include <cstddef>

namespace game {

inline constexpr std::size_t kRosterSlots = 70;                              // per-character entries, by roster number
inline constexpr std::size_t kOpinionEntries = kRosterSlots * kRosterSlots;  // a x 70 + b: how much a likes b
inline constexpr std::size_t kUnlockSlots = 100;                             // lockItemNo - 2
inline constexpr std::size_t kMissionSlots = 50;

inline constexpr int kHatCount = 15;     // the manager's hat name list; hatNo 1..15, 0 none
inline constexpr int kBodyModelMax = 3;  // female body models 0..3
inline constexpr int kZombiesPerHourMax = 4;

}  // namespace game
