// The weekend: outings five times a day, lunch at the school shop and home
// at six.
#include <array>

#include "engine/core/random.h"
#include "game/manager/day_phase_roster.h"
#include "game/manager/main.h"
#include "game/manager/phase_ladder.h"

namespace game {
namespace {

using When = LadderRow::When;
using st = Character::st;

constexpr std::array<LadderRow, 8> kWeekendLadder = {{
    {When::before, 25200, 11, 11, 0, nullptr},
    {When::from, 64800, 8, 8, 11, &Main::AfterSchool2},
    {When::from, 57600, 7, 7, 8, &Main::holiday},
    {When::from, 54000, 6, 6, 7, &Main::holiday},
    {When::from, 46800, 5, 5, 6, &Main::holiday},
    {When::from, 41400, 5, 5, kKeepStep, &Main::lunchTime},
    {When::from, 32400, 1, 1, 5, &Main::holiday},
    {When::from, 25200, 0, 0, 1, &Main::holiday},
}};

bool chance(int below) { return eng::gameRandom().range(0, 9999) < below; }

// The outing a student, teacher or the principal picks, or -1 to keep going
// where it is (on the bus, at the beach).
int pickOuting(const Character& c) {
  const bool clubMember = c.type == static_cast<int>(CharacterType::student) && c.clubNo >= 1 && c.clubNo <= 99;
  if (clubMember && !inState(c, st::gotoLocker) && chance(4000)) return static_cast<int>(st::gotoLocker);
  for (st place : {st::shrine, st::cafe, st::library})
    if (!inState(c, place) && chance(1500)) return static_cast<int>(place);
  if (inState(c, st::sea) || inState(c, st::busStop1) || inState(c, st::busStop2)) return -1;
  return static_cast<int>(st::busStop1);
}

}  // namespace

void Main::weekendLadderStep() { takeLadderRow(*this, kWeekendLadder); }

void Main::holiday() {
  forEachCharacter([](Character& c, int) {
    if (c.type > static_cast<int>(CharacterType::nurse)) return;
    if (c.type == static_cast<int>(CharacterType::nurse) || c.type == static_cast<int>(CharacterType::clerk)) {
      c.newGoal0(static_cast<int>(st::freetime), nullptr);
      return;
    }
    if (c.isDead || c.isExit || inState(c, st::gotoAccident) || inState(c, st::gotoCapture) || inState(c, st::mobile))
      return;
    const int outing = pickOuting(c);
    if (outing < 0) return;
    if (inState(c, st::sea)) takeBusBackFromBeach(c, outing);
    else c.newGoal0(outing, nullptr);
  });
}

}  // namespace game
