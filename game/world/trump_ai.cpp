// How an opponent at the card table picks its play: the weakest group of k
// equal cards it may lay, holding its twos back while its hand is big, and
// keeping aces, twos and middle pairs together until someone is close to
// winning.
#include <string>

#include "engine/core/random.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/world/trump.h"

namespace game {

namespace {

constexpr int kTwo = 14;
constexpr int kAce = 13;

// Most cards a hand may hold and still lay a group of k high cards (above 9).
int highGroupLimit(int k) { return k + 1; }

}  // namespace

int trump::daifugouAI(int k) {
  const int p = playerNo;
  const int left = zanCard(p);
  if (left < k) return -1;
  bool danger = false;
  for (int q = 0; q < playerMax; ++q)
    if (zanCard(q) == 1) danger = true;
  const int handStart = kHand * p;
  const int handEnd = handStart + kHand;
  const bool open = leadIsOpen();
  const int topPower = sutebaTop > 0 ? CardPower(dropCardNo[sutebaTop - 1]) : -1;
  for (int j = handStart; j < handEnd; ++j) {
    if (myCardNo[j] == kEmpty) return -1;
    const int power = CardPower(myCardNo[j]);
    if (power >= kTwo && left >= 10) continue;
    if (power >= kTwo && left >= 8 && eng::gameRandom().range(0, 999) <= 499) continue;
    if (!danger) {
      if (k > 1 && power >= kAce) continue;
      if (k > 1 && power > 9 && left > highGroupLimit(k)) continue;
    }
    if (j + k > handEnd) continue;
    bool group = true;
    for (int i = j; i < j + k; ++i)
      if (myCardNo[i] == kEmpty || CardPower(myCardNo[i]) != power) group = false;
    if (!group) continue;
    if (!danger && k == 1 && j + 1 < handEnd && power > 4 && power < 10 && myCardNo[j + 1] != kEmpty &&
        CardPower(myCardNo[j + 1]) == power) {
      ++j;
      continue;
    }
    if (!open && topPower >= power) continue;

    sutebaClear();
    dropCount = k;
    const std::string names = joinedNames(j, k);
    Character* self = memberCharacter(p);
    const std::string surname = self ? self->getLname(member[p]) : std::string();
    std::string line = surname;
    line += " ";
    line += names;
    log(line);
    std::string balloon;
    if (k >= left) {
      ++finCount;
      if (Main::English) {
        balloon = "Win! ";
        balloon += std::to_string(finCount);
      } else {
        balloon = "胜利!\n";
        balloon += std::to_string(finCount);
        balloon += "位";
      }
    } else if (Main::English) {
      balloon = "drop\n";
      balloon += names;
    } else {
      balloon = names + "\n拿出";
    }
    if (self) self->showTalkText(balloon);
    return j;
  }
  return -1;
}

}  // namespace game
