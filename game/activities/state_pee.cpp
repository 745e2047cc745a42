// A full bladder: the accident, as far as the player's frame needs it (the
// puddle and the witnesses' reaction come with the toilet routines).
#include "engine/anim/animator.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

eng::Routine Character::statePee() {
  const bool english = Main::English;
  showTalkText(english ? "I had an accident." : "我发生了事故");
  if (eng::Animator* animator = animatorOf(*this)) animator->setBool("APPREHENDED", true);
  wait = true;
  co_await eng::seconds(2);
  urine = 0;
  const double rest = no == playerNo ? 2.0 : 25.0 / Main::speed4 + 3.0;
  co_await eng::seconds(rest);
  wait = false;
  if (eng::Animator* animator = animatorOf(*this)) animator->setBool("APPREHENDED", false);
  showTalkText(english ? "It's awful" : "可怕");
  emotion -= 50;
}

}  // namespace game
