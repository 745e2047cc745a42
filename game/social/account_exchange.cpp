// The player asks a talk partner for its social-network account; a partner
// that agrees becomes a contact on the phone.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/routine/routine.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr int kMissionAskAccount = 18;
// The asker's own opinion of the partner must reach this before a yes is possible.
constexpr float kLeastOwnOpinion = 20;
// Multiplied by the partner's opinion of the asker: 30 gives 6000 of 10000, or 60%. From 50 up the
// product exceeds the highest roll, 9999, so that test cannot fail; at 0 or below it cannot pass.
constexpr float kChancePerOpinionPoint = 200;  // of 10000
constexpr eng::Color kBlue{0, 0, 1, 1};

void say(Character& c, const char* english, const char* chinese) { c.showTalkText(Main::English ? english : chinese); }

void trigger(Character& c, const char* name) {
  if (eng::Animator* animator = animatorOf(c)) animator->setTrigger(name);
}

// b is null once the partner is gone; then only a is changed.
void setFrozen(Character& a, Character* b, bool frozen) {
  a.freeze = frozen;
  if (b) b->freeze = frozen;
}

// Only the school's people, the delinquents among them, keep accounts to give.
bool givesAccounts(int type) { return (type >= 0 && type <= 5) || type == 46 || type == 48; }

// A contact flag: a roster number past the phone's list reads as none.
int* contactFlag(Main* m, int no) {
  // Returns a pointer so that one lookup serves both reading and setting the flag.
  if (!m || no < 0 || no >= Main::maxPlayer) return nullptr;
  return &m->env1.email[static_cast<std::size_t>(no)];
}

}  // namespace

// Both sides stay frozen through the scene, so each way out must release them. The partner may
// disappear during a wait, which is why it is tested again after every co_await before it is used.
eng::Routine Character::GetEmail(int no2) {
  const eng::Ref<Character> partner = Main::rosterCharacter(no2);
  if (!partner) co_return;
  // A scene cut short leaves nobody frozen.
  const eng::StopGuard release = eng::onStop([this, partner] { setFrozen(*this, partner.get(), false); });
  stopTaklingEachOther();
  setFrozen(*this, partner.get(), true);
  partner->showTalkText("");
  partner->LookAtNow(no);
  Main* m = main.get();
  // Asking is enough for the mission; the answer does not matter.
  if (m) m->SetMissionComplete(kMissionAskAccount);
  LookAtNow(no2);
  say(*this, "Can I have\nyour sns acount?", "SNSのID交换吧");
  partner->LookAtNow(no);

  // A known contact gets a reminder and the scene ends before any roll, with no change in emotion.
  if (const int* known = contactFlag(m, no2); known && *known == 1) {
    co_await eng::realSeconds(2);
    if (partner) {
      partner->LookAtNow(no);
      say(*partner, "I already told you\nDid you forget?", "我已经告诉过你了\n忘了吗?");
    }
    setFrozen(*this, partner.get(), false);
    co_return;
  }
  const int roll = eng::gameRandom().range(0, 9999);
  const bool agrees = rosterRowValue(reputation, no2) >= kLeastOwnOpinion && givesAccounts(partner->type) &&
                      static_cast<float>(roll) < rosterRowValue(partner->reputation, no) * kChancePerOpinionPoint;
  if (agrees) {
    co_await eng::realSeconds(2);
    if (!partner) {
      // Only the asker is left to release.
      freeze = false;
      co_return;
    }
    partner->LookAtNow(no);
    // Set before the remaining waits, so the contact stands even if the partner vanishes during
    // the greeting.
    if (int* flag = contactFlag(m, no2)) *flag = 1;
    say(*partner, "Of Course!", "当然");
    trigger(*partner, "Greet2");
    co_await eng::realSeconds(2);
    if (!partner) {
      freeze = false;
      co_return;
    }
    GetEmotionTogether(no2, 15);
    std::string news = getName(no);
    news += Main::English ? " and " : "と";
    news += getName(no2);
    news += Main::English ? " exchanged their SNS acounts." : "交换了SNS账号";
    showMessage(news);
    // Reached only after both waits; a scene cut short earlier leaves the flag set in env1 but
    // skips this save.
    if (m) m->envSave();
    setFrozen(*this, partner.get(), false);
    co_return;
  }
  // A refusal takes 4 seconds to come, where a yes takes 2.
  co_await eng::realSeconds(4);
  if (!partner) {
    freeze = false;
    co_return;
  }
  partner->LookAtNow(no);
  say(*partner, "I’m sorry", "抱歉");
  trigger(*partner, "Greet");
  LookAtNow(no2);
  showTalkText(".....");
  trigger(*this, "Sad");
  // Only the asker loses emotion; the partner's is left as it was.
  emotion -= 30;
  pointText("-30emotion", kBlue);
  co_await eng::realSeconds(5);
  // Both stay frozen for the 5 seconds in which the refusal is shown.
  setFrozen(*this, partner.get(), false);
}

}  // namespace game
