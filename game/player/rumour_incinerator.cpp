// Rows 12 and 13: the two computer seats where the seated player pays to
// start a rumour, and the incinerator's door and fire.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"
#include "game/world/incinerator.h"

namespace game {

namespace {

// Money is counted in cents: 1000 is the $10 shown in the prompts.
constexpr int kRumourPrice = 1000;
constexpr float kSeatReach = 0.6f;
constexpr float kFurnaceReach = 1;
constexpr int kDraws = 300;
constexpr int kBadRumourSeat = 15;
constexpr int kGoodRumourSeat = 16;
constexpr int kIncineratorSpot = 22;

// Only the upper bound is checked, so n must not be negative. A list too short for n gives
// nullptr, which within() reads as out of reach.
const eng::SceneObject* spot(const std::vector<eng::ObjectRef>& spots, int n) {
  return n < static_cast<int>(spots.size()) ? spots[static_cast<std::size_t>(n)].get() : nullptr;
}

bool within(const Character& p, const eng::SceneObject* o, float reach) {
  return o && eng::Vector3::distance(p.transform().position(), o->transform().position()) < reach;
}

// Returned by reference so that postRumour can both test the slot and fill it; -1 marks an empty
// slot.
int& rumourOf(Character& c, bool bad) { return bad ? c.badRumorNo : c.goodRumorNo; }

// A random roster number whose character passes `fits`, -1 after kDraws misses.
template <class Fits>
int drawCharacter(Fits fits) {
  const int count = static_cast<int>(Main::chcc.size());
  // An empty roster leaves before the draw, whose upper bound would be -1.
  if (count == 0) return -1;
  // Numbers may repeat between draws, so a fitting character can be missed; the cap ends the
  // search when few or none fit.
  for (int i = 0; i < kDraws; ++i) {
    const int n = eng::gameRandom().range(0, count - 1);
    Character* c = Main::rosterCharacter(n);
    if (c && fits(*c)) return n;
  }
  return -1;
}

// Both people are drawn before anything changes, so a failed draw costs no money and leaves the
// roster as it was.
void postRumour(Character& p, bool bad) {
  const int player = p.no;
  // The carrier is a living character of type 0 other than the player, with no rumour of this kind
  // yet.
  const int carrier = drawCharacter([&](Character& c) {
    return c.no != player && c.type == 0 && !c.isDead && rumourOf(c, bad) == -1;
  });
  if (carrier < 0) return;
  // The subject may be the player, whatever its type, but not the carrier.
  const int subject = drawCharacter(
      [&](const Character& c) { return c.no != carrier && (c.type == 0 || c.no == player) && !c.isDead; });
  if (subject < 0) return;
  Character& c = *Main::rosterCharacter(carrier);
  p.money -= kRumourPrice;
  rumourOf(c, bad) = subject;
  (bad ? c.badRumorPower : c.goodRumorPower) = eng::gameRandom().range(30, 69);
  std::string line = "#";
  if (Main::English) {
    // Roster numbers are shown one higher than they are stored, so carrier 4 reads as #5, while
    // getName takes the stored number.
    line += std::to_string(carrier + 1);
    line += p.getName(carrier);
    line += " received #";
    line += std::to_string(subject + 1);
    line += p.getName(subject);
    line += bad ? "'s bad rumor" : "'s good rumor";
  } else {
    // The Chinese sentence names the subject first and the carrier second, the reverse of the
    // English one.
    line += std::to_string(subject + 1);
    line += p.getName(subject);
    line += bad ? "不好的谣言#" : "好的谣言#";
    line += std::to_string(carrier + 1);
    line += p.getName(carrier);
    line += "接收";
  }
  p.showMessage(line);
}

}  // namespace

RowOutcome rumourTerminalRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!p.isSitdown || p.money < kRumourPrice) return RowOutcome::notApplicable;
  const auto* main2 = componentAt<Main2>(p.main2);
  if (!main2) return RowOutcome::notApplicable;
  // The bad-rumour seat is tested first and wins if both are in reach.
  const bool bad = within(p, spot(main2->wayPoints, kBadRumourSeat), kSeatReach);
  if (!bad && !within(p, spot(main2->wayPoints, kGoodRumourSeat), kSeatReach)) return RowOutcome::notApplicable;
  // Typing starts as soon as the row applies, before any button is pressed.
  if (eng::Animator* animator = playerAnimator(p)) animator->setBool("typing", true);
  if (bad)
    p.showActionText1(Main::English ? "(A)post Bad Rumor($10)" : "(A)散布坏消息($10)");
  else
    p.showActionText1(Main::English ? "(A)post Good Rumor($10)" : "(A)散播谣言($10)");
  if (m.buttonA()) {
    p.playSound(bad ? m.se33 : m.se22);
    postRumour(p, bad);
  }
  return RowOutcome::endFrame;
}

RowOutcome incineratorRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!within(p, spot(m.points, kIncineratorSpot), kFurnaceReach)) return RowOutcome::notApplicable;
  auto* furnace = componentAt<incinerator>(m.incinerator);
  // State 0 offers opening and state 1 closing; in other states the row does not apply.
  if (!furnace || (furnace->state != 0 && furnace->state != 1)) return RowOutcome::notApplicable;
  const bool open = furnace->state == 1;
  if (open)
    p.showActionText1(Main::English ? "(A)Close Incinerator\n(X)Burn" : "(A)关闭焚化炉\n(X)点火");
  else
    p.showActionText1(Main::English ? "(A)Open Incinerator\n(X)Burn" : "(A)打开焚化炉\n(X)点火");
  if (m.buttonA()) {
    p.playSound(m.se22);
    // sw carries the request to the furnace: 1 closes, 2 opens and 3 burns.
    furnace->sw = open ? 1 : 2;
  }
  // Tested after A rather than instead of it, so with both pressed in one frame the burn request
  // replaces the door request.
  if (m.buttonX()) {
    p.playSound(m.se33);
    furnace->sw = 3;
  }
  return RowOutcome::endFrame;
}

}  // namespace game
