// The opener's side of a conversation: after a pause it says one thing. Two
// students may kiss or confess, or pass on a rumour; everyone else (and
// students with nothing of the kind to say) praises, insults or keeps quiet,
// by how much the opener likes the partner.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/routine/routine.h"
#include "game/activities/game_wait.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/social/conversation_rules.h"
#include "game/social/talk_lines.h"

namespace game {

namespace {

using Kind = CharacterType;

constexpr float kOpeningPause = 6;
constexpr float kOpeningPauseWithPlayer = 1;
constexpr float kAfterRemark = 3;
constexpr float kTalkSeconds = 20;
constexpr float kTalkAfterConfession = 2;
constexpr float kTalkAfterSilence = 4;
constexpr int kLoveTurnUpTo = 4999;
constexpr int kForgottenAtOrBelow = 10;

enum class LoveTurn { none, kiss, confession };

// Between two students, half of the talks may turn to love: lovers kiss, and
// one who loves a partner not yet its lover confesses (never with the player,
// whose answers are its own).
LoveTurn loveTurn(Character& c, Character& partner, int no2) {
  if (eng::gameRandom().range(0, 9999) > kLoveTurnUpTo) return LoveTurn::none;
  const bool player = c.no == c.playerNo;
  if (!player && c.lover == partner.no && partner.lover == c.no) return LoveTurn::kiss;
  const bool withPlayer = player || partner.no == c.playerNo;
  if (withPlayer || c.lover == partner.no || partner.lover == c.no) return LoveTurn::none;
  if (!lovesEnoughToConfess(rosterRowValue(c.reputation, no2))) return LoveTurn::none;
  return LoveTurn::confession;
}

void confess(Character& c, Character& partner) {
  c.showTalkText(Main::English ? "I love you" : "我爱你");
  eng::Animator* answerer = animatorOf(partner);
  if (lovesEnoughToConfess(rosterRowValue(partner.reputation, c.no))) {
    partner.showTalkText(Main::English ? "Of Course!" : "当然");
    if (answerer) answerer->setTrigger("Greet2");
    c.lover = partner.no;
    partner.lover = c.no;
  } else {
    partner.showTalkText(Main::English ? "I’m sorry" : "对不起");
    if (answerer) answerer->setTrigger("Greet");
    partner.sendEval0(c.no, static_cast<float>(eng::gameRandom().range(5, 14)));
  }
  c.talkTimer = kTalkAfterConfession;
}

// A rumour of the teller's passes when it has one, its subject is not the
// partner, and the partner holds none of that kind or the same one.
bool passes(int subject, int power, int partnerNo, int partnerSubject) {
  return subject != -1 && power >= 1 && subject != partnerNo && (partnerSubject == -1 || partnerSubject == subject);
}

void tellRumour(Character& teller, Character& partner, bool good) {
  int& subject = good ? teller.goodRumorNo : teller.badRumorNo;
  int& power = good ? teller.goodRumorPower : teller.badRumorPower;
  const std::string name = teller.getName(subject);
  if (good)
    teller.showTalkText(name + (Main::English ? "\n is kind." : "好温柔啊"));
  else
    teller.showTalkText(name + (Main::English ? "\n is terrible." : "真是太过分了。"));
  if (Character* player = Main::rosterCharacter(teller.playerNo)) {
    std::string line = name;
    if (good)
      line += Main::English ? "'s good rumor get around(#" : "传出了好的传闻(#";
    else
      line += Main::English ? "'s bad rumor get around(#" : "传来了坏消息(#";
    line += std::to_string(teller.no + 1);
    line += "->#";
    line += std::to_string(partner.no + 1);
    line += ")";
    player->showMessage(line);
  }
  teller.setReputation(partner.no, subject, static_cast<float>(power) * (good ? 0.5f : -0.4f));
  (good ? partner.goodRumorNo : partner.badRumorNo) = subject;
  (good ? partner.goodRumorPower : partner.badRumorPower) += static_cast<int>(static_cast<float>(power) * 0.5f);
  power = static_cast<int>(static_cast<float>(power) * 0.7f);
  if (power <= kForgottenAtOrBelow) {
    subject = -1;
    power = 0;
  }
  eng::Random& random = eng::gameRandom();
  teller.timer2 = static_cast<float>(random.range(5, 19));
  partner.timer2 = static_cast<float>(random.range(5, 19));
}

// The good rumour first; false when neither passes.
bool passRumour(Character& teller, Character& partner) {
  if (passes(teller.goodRumorNo, teller.goodRumorPower, partner.no, partner.goodRumorNo)) {
    tellRumour(teller, partner, true);
    return true;
  }
  if (passes(teller.badRumorNo, teller.badRumorPower, partner.no, partner.badRumorNo)) {
    tellRumour(teller, partner, false);
    return true;
  }
  return false;
}

void remark(Character& c, Character& partner, int no2) {
  eng::Random& random = eng::gameRandom();
  const int roll = remarkRoll(random.range(0, 9999), c.type, partner.type, no2 == c.playerNo);
  switch (remarkFor(roll, praiseThreshold(rosterRowValue(c.reputation, no2)))) {
    case Remark::praise:
      c.showTalkText(drawTalkLine(c, TalkLines::praise, c.sex));
      c.emotion -= 3;
      c.sendEval(partner.no, c.no, static_cast<float>(random.range(5, 14)));
      break;
    case Remark::insult:
      c.showTalkText(drawTalkLine(c, TalkLines::insult, c.sex));
      c.emotion += 20;
      c.sendEval(partner.no, c.no, -static_cast<float>(random.range(5, 14)));
      break;
    case Remark::silence: c.talkTimer = kTalkAfterSilence; break;
  }
}

}  // namespace

eng::Routine Character::stateTalk(int no2) {
  if (!isCommunicate || talkingNo == -1 || no2 < 0 || no2 >= static_cast<int>(reputation.size())) co_return;
  talkTimer = kTalkSeconds;
  co_await gameWait(no2 == playerNo ? kOpeningPauseWithPlayer : kOpeningPause);
  Character* partner = isCommunicate ? Main::rosterCharacter(talkingNo) : nullptr;
  if (!partner) {
    stopTalking();
    co_return;
  }
  if (isKind(Kind::student) && partner->isKind(Kind::student)) {
    switch (loveTurn(*this, *partner, no2)) {
      case LoveTurn::kiss: startRoutine(kiss(no2).named("kiss")); co_return;
      case LoveTurn::confession:
        confess(*this, *partner);
        co_await gameWait(kAfterRemark);
        co_return;
      case LoveTurn::none: break;
    }
    if (passRumour(*this, *partner)) co_return;
  }
  remark(*this, *partner, no2);
  co_await gameWait(kAfterRemark);
}

}  // namespace game
