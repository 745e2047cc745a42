/*
 * Turns a snapshot of a character into its next activity through a chain of early returns, so the
 * order of the tests is the order of priority. The decision keeps no state and leaves the
 * character untouched: chance comes in through the draw, and the outcome goes back as a value. Two
 * independent helpers build a locker's scene path and a staff remark's text from plain arguments.
 */
#include "game/activities/free_time_decision.h"

#include <cstddef>

#include "engine/core/random.h"
#include "game/character/character.h"

namespace game {

int drawFromGame(int lo, int hi) { return eng::gameRandom().range(lo, hi); }

namespace {

using st = Character::st;

constexpr float kEvening = 64800;  // 18:00
constexpr int kMaidCafeStaffNo = 5;
constexpr int kClothesMaidNo = 68;

// Compares as int, so a kind without an enumerator simply matches nothing.
bool is(int kind, CharacterType t) { return kind == static_cast<int>(t); }

FreeTimeStart handOver(st next, bool schoolHours = false) {
  return {FreeTimeNext::handOver, static_cast<int>(next), schoolHours};
}

FreeTimeStart restart(st next) { return {FreeTimeNext::restart, static_cast<int>(next), false}; }

bool weekend(int day) { return day % 7 >= 5; }

// Kinds 0-5 but the nurse go out in the evening and at the weekend.
bool outingTime(const FreeTimeSituation& s) {
  if (s.kind < 0 || s.kind > 5 || is(s.kind, CharacterType::nurse)) return false;
  // The weekend counts at any hour; on other days 01:00 (3600) is below the limit and gives no
  // outing.
  return weekend(s.day) || s.clock >= kEvening;
}

}  // namespace

FreeTimeStart decideFreeTimeStart(const FreeTimeSituation& s, const FreeTimeDraw& draw) {
  if (s.inBasement) return handOver(st::basement);
  if (s.heldItem == "HairTicket" || s.heldItem == "HairUndoTicket") return restart(st::barber);
  if (s.heldItem == "ClothTicket" || s.heldItem == "ClothUndoTicket") return restart(st::clothes);

  if (outingTime(s)) {
    // One draw is split by thresholds: 0-1999 bus stop, 2000-2499 café, 2500-2999 shrine. For
    // student 5 the café job takes 0-1499 first, leaving 1500-1999 for the bus stop.
    const int d = draw(0, 2999);
    if (is(s.kind, CharacterType::student) && s.no == kMaidCafeStaffNo && d <= 1499) return handOver(st::cafeMaid);
    if (d <= 1999) return handOver(st::busStop1);
    if (d < 2500) return handOver(st::cafe);
    return handOver(st::shrine);
  }

  const bool servesHere = is(s.kind, CharacterType::guard) || is(s.kind, CharacterType::maid);
  // The nurse and kinds outside 0-5 get here at any hour, so the true flag means no earlier case
  // applied, not that it is daytime. The draw stands last so that && skips it for those who don't
  // qualify.
  if (!servesHere && s.money > 149 && s.hunger > 20 && draw(0, 9999) < 1000) return handOver(st::cafe, true);
  switch (static_cast<CharacterType>(s.kind)) {
    case CharacterType::hairdresser: return handOver(st::barber, true);
    case CharacterType::maid: return handOver(s.no == kClothesMaidNo ? st::clothes : st::cafeMaid, true);
    case CharacterType::guard: return {FreeTimeNext::guardPatrol, -1, true};
    case CharacterType::crowd2: return {FreeTimeNext::shopVisit, -1, true};
    case CharacterType::crowd: return {FreeTimeNext::wandering, -1, true};
    case CharacterType::badBoy:
    case CharacterType::badGirl: return handOver(st::bad, true);
    case CharacterType::shrineMaiden: return handOver(st::reimu, true);
    default: return {FreeTimeNext::settle, -1, true};
  }
}

std::string changingLockerPath(int sex, int no) {
  if (sex != 1) return "/SCHOOL_ALL/lockers/locker" + std::to_string(no + 1);
  static constexpr int kOwnLocker[] = {2, 7, 14, 22, 30, 45};
  int n = 7;
  // The table position names the locker: 22 sits at index 3 and gives locker4.
  for (std::size_t i = 0; i < std::size(kOwnLocker); ++i)
    if (kOwnLocker[i] == no) n = static_cast<int>(i) + 1;
  return "/SCHOOL_ALL/Menslockers/locker" + std::to_string(n);
}

std::string staffRemark(int roll, int clubIndex, const std::string& bestName, const std::string& lowestName,
                        bool english, const std::vector<std::string>& clubNameE,
                        const std::vector<std::string>& clubNameJ) {
  if (roll < 2000) {
    if (!bestName.empty() && roll <= 999)
      return english ? "The most excllent\n student is\n" + bestName : "最优秀的学习能力\n" + bestName + "是先生吧";
    // With both names empty, a roll below 2000 ends in the empty text.
    if (!lowestName.empty())
      return english ? lowestName + " is\nthe lowest\n academic ability." : "学习能力最差的是\n" + lowestName + "是先生吧";
    return "";
  }
  if (roll < 3000) {
    const std::vector<std::string>& names = english ? clubNameE : clubNameJ;
    // The index is checked against the list of the chosen language, and before the cast, which
    // would turn a negative one into a huge position.
    const std::string club =
        clubIndex >= 0 && clubIndex < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(clubIndex)] : "";
    return english ? club + " club is\ndoing his best" : club + "部\n正在努力呢";
  }
  return "";
}

}  // namespace game
