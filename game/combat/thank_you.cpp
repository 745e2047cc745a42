// A rescued character thanks the player: it pauses its activity, says so,
// bows and keeps facing the player for a while.
#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/missing_part.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr double kDelaySeconds = 1;
constexpr float kFacingSeconds = 3;
constexpr double kRestSeconds = 3;

// Asked after the opening delay, since the character may have died, fallen asleep or left by then;
// null counts as no.
bool canThank(const Character* c) {
  return c && c->isNoRagDoll && !c->isDead && !c->sleep && isHumanKind(c->type) &&
         !c->isExit;
}

}  // namespace

eng::Routine Character::ThankYou(int no2) {
  static bool toldAnimator = false;
  if (no2 == playerNo) co_return;
  // Held as a Ref because the character can disappear during a wait; it is checked again after
  // each one.
  const eng::Ref<Character> thanker = rosterCharacter(no2);
  // Copied before the first wait, so the character keeps facing the same one if playerNo changes.
  const int player = playerNo;
  co_await eng::seconds(kDelaySeconds);
  if (!canThank(thanker.get())) co_return;
  thanker->wait = true;
  thanker->showTalkText(Main::English ? "Thank you!" : "谢谢");
  if (eng::Animator* animator = animatorOf(*thanker))
    animator->setTrigger("Greet2");
  else
    reportMissingPart(toldAnimator, "thanks", "animator", no2);
  // wait stays set through this loop and the rest after it, about 6 seconds together.
  for (float facing = 0; facing < kFacingSeconds; facing += eng::engineTime().deltaTime) {
    if (Character* c = thanker.get()) c->LookAtNow(player);
    co_await eng::nextFrame();
  }
  co_await eng::seconds(kRestSeconds);
  if (Character* c = thanker.get()) c->wait = false;
}

}  // namespace game
