/*
 * Decides between thawing, sparing and burning a touched character. isIced is tested before
 * freeze, so a frozen one is thawed even while it is held still.
 */
#include "game/combat/burning.h"

#include "engine/anim/animator.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kBurnPush = 10;
constexpr float kBurnDelay = 2;

void thaw(Character& c, Main* main) {
  c.isIced = false;
  if (eng::Animator* animator = animatorOf(c)) animator->speed = 1;
  c.freeze = false;
  if (main) main->setupHair(c.no, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo);
  c.startRoutine(c.ThankYou(c.no).named("ThankYou"));
}

}  // namespace

bool flameTouches(Character& c, Main* main, eng::Vector3 forward, int& thawedNo) {
  if (c.no == thawedNo) return false;
  if (c.isIced) {
    thaw(c, main);
    thawedNo = c.no;
    return true;
  }
  if (c.freeze || c.isMobile) return false;
  c.timer3 = 0;
  // Holding the victim makes the `freeze` test above turn away its other bones, so it burns once.
  c.freeze = true;
  c.noBloodkill(forward, kBurnPush, kBurnDelay);
  c.shake0();
  c.killedVoice(c);
  return true;
}

}  // namespace game
