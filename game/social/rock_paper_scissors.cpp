// Rock-paper-scissors between the player and its talk partner, for money: a
// streak of wins raises the stake, a loss costs the streak.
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

constexpr double kResultSeconds = 3;
constexpr int kWinStake = 300;
constexpr int kLossStake = 100;

struct Hand {
  const char* english;
  const char* chinese;
  const char* pose;
};
// By hand code: 0 rock, 1 scissors, 2 paper.
constexpr Hand kHands[] = {{"Rock", "石头", "JankenGu"}, {"Scissors", "剪刀", "JankenChoki"}, {"Paper", "布", "JankenPa"}};

// Rock beats scissors, scissors beat paper, paper beats rock.
bool beats(int a, int b) { return (a + 1) % 3 == b; }

void say(Character* c, const std::string& english, const std::string& chinese) {
  if (c) c->showTalkText(Main::English ? english : chinese);
}

// Back to standing, then cheering or drooping.
void react(Character* c, const char* trigger) {
  eng::Animator* animator = c ? animatorOf(*c) : nullptr;
  if (!animator) return;
  animator->crossFade("idle", 0);
  animator->setTrigger(trigger);
}

// The floating text and the money of one side's change.
void pay(Character* c, int change) {
  if (!c) return;
  c->pointText(std::to_string(change), change > 0 ? eng::Color::yellow() : eng::Color::red());
  c->money += change;
}

}  // namespace

int Main::jankenPose(int no2) {
  const int hand = eng::gameRandom().range(0, 899) / 300;
  const Hand& h = kHands[hand];
  if (Character* c = rosterCharacter(no2)) {
    c->showTalkText(English ? h.english : h.chinese);
    if (eng::Animator* animator = animatorOf(*c)) animator->crossFade(h.pose, 0);
  }
  return hand;
}

eng::Routine Main::jankenResult(int no1, int jc1, int no2, int jc2) {
  co_await eng::seconds(kResultSeconds);
  Character* player = rosterCharacter(no1);
  Character* partner = rosterCharacter(no2);
  if (!player) co_return;
  if (jc1 == jc2) {
    say(partner, "Draw", "平局");
    say(player, "Draw", "平局");
    co_return;
  }
  int bonus = 0;
  if (beats(jc1, jc2)) {
    bonus = kWinStake * (player->jankenCombo + 1);
    ++player->jankenCombo;
    const std::string streak = std::to_string(player->jankenCombo);
    if (player->jankenCombo > 1)
      say(player, streak + " Win!", streak + "连胜!");
    else
      say(player, "Win!", "胜利!");
    say(partner, "Lost", "失败");
    react(player, "Joy");
    react(partner, "Sad");
  } else {
    bonus = -kLossStake * (player->jankenCombo + 1);
    player->jankenCombo = 0;
    say(partner, "Win!", "胜利!");
    say(player, "Lost", "失败");
    react(partner, "Joy");
    react(player, "Sad");
  }
  pay(player, bonus);
  pay(partner, -bonus);
}

}  // namespace game
