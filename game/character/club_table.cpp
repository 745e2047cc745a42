/*
 * Turns a club number into its row of activity and costumes purely by array position, so the order
 * of the rows is the numbering itself.
 */
#include "game/character/club_table.h"

#include <array>
#include <cstddef>

namespace game {

namespace {

using st = Character::st;

constexpr std::array<ClubRow, 9> kClubs{{
    {st::toTennisClub, 2, 5},
    {st::toSwimmingClub, 1, 3},
    {st::toGameClub, 0, 0},
    {st::toKarateClub, 2, 11},
    {st::toBaskeClub, 2, 5},
    {st::toGardeningClub, 0, 0},
    {st::toMusicClub, 0, 0},
    {st::toCookingClub, 0, 0},
    {st::toSoccerClub, 2, 5},
}};

}  // namespace

const ClubRow* clubRowOf(int number) {
  if (number < 1 || number > static_cast<int>(kClubs.size())) return nullptr;
  // Numbers start at 1 and the array at 0, so 9 gives index 8, the soccer row.
  return &kClubs[static_cast<std::size_t>(number - 1)];
}

}  // namespace game
