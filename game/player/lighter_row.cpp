// Row 16: a lighter in hand and someone alive within reach: X thaws a frozen
// target or sets anyone else on fire.
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/attack_support.h"
#include "game/player/player_support.h"

namespace game {

namespace {

// Looks for a lighter in hand and a living target in reach, shows the prompt, and on X plays a
// sound and hands the target to one of two helpers. A target with isIced set is released to move
// again; anyone else is frozen in place, given a flame and passed to the kill calls. Both helpers
// load timer4, and the row declines while it is above zero, which spaces the uses.
constexpr float kFireSeconds = 15;

void thaw(Character& p, Main& m, Character& t) {
  if (eng::Animator* animator = playerAnimator(p)) animator->setTrigger("Punch");
  t.isIced = false;
  // Two holds are lifted: animator speed 1 resumes the animation, and clearing freeze gives back
  // control.
  if (eng::Animator* animator = animatorOf(t)) animator->speed = 1;
  t.freeze = false;
  m.setupHair(t.no, t.hairNo, t.rev, t.hairColor, t.eyeColor, t.megane, t.cosNo);
  p.timer4 = 0.6f;
  p.startRoutine(p.ThankYou(t.no));
}

void setOnFire(Character& p, Character& t) {
  p.timer4 = 1;
  p.setNowMurder();
  if (eng::SceneObject* hips = t.playerHipmaster.get()) {
    // As a child of the hips the flame moves with the body; it is destroyed after 15 seconds.
    if (eng::SceneObject* fire =
            instantiateNamed("Eff_Fire_Fix", eng::Vector3{}, eng::Quaternion::identity(), &hips->transform())) {
      fire->transform().setLocalPosition({});
      fire->transform().setLocalRotation(eng::Quaternion::euler(0, 90, 0));
      fire->scene().destroy(fire, kFireSeconds);
    }
  } else {
    eng::logWarning("lighter: " + t.gameObject().name() + " has no hips to burn at");
  }
  t.freeze = true;
  t.noBloodkill(p.transform().forward(), 10, 2);
  t.startRoutine(t.shake());
  if (eng::Animator* animator = playerAnimator(p)) animator->setTrigger("Punch");
  p.killedVoice(t.no);
}

}  // namespace

RowOutcome lighterRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const eng::SceneObject* held = p.holdItem.get();
  if (!held || held->name() != "Lighter" || p.timer4 > 0) return RowOutcome::notApplicable;
  Character* target = targetInReach(f);
  if (!target || target->isDead) return RowOutcome::notApplicable;
  p.showActionText("(X)Burn");
  if (!m.buttonX()) return RowOutcome::endFrame;
  p.playSound(m.se33);
  if (target->isIced)
    thaw(p, m, *target);
  else
    setOnFire(p, *target);
  return RowOutcome::endFrame;
}

}  // namespace game
