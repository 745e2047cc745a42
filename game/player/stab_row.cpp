// Row 15: a knife in hand and someone alive within reach: X stabs.
#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/attack_support.h"
#include "game/player/player_support.h"

namespace game {

// Offers the stab while timer4 is not above 0 and no "Stabbing" state plays; a press freezes the
// player, steps up to the target and leaves the rest to the KnifeAttack routine.
RowOutcome stabRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const eng::SceneObject* held = p.holdItem.get();
  if (!held || (held->name() != "tacticKnife" && held->name() != "Knife") || p.timer4 > 0)
    return RowOutcome::notApplicable;
  Character* target = targetInReach(f);
  eng::Animator* animator = playerAnimator(p);
  if (!target || target->isDead || inState(animator, {"Stabbing"})) return RowOutcome::notApplicable;
  p.showActionText("(X)Attack");
  if (!m.buttonX()) return RowOutcome::endFrame;
  // Set at the press, so the row does not apply again until timer4 is back at 0.
  p.timer4 = 1.5f;
  p.setNowMurder();
  p.freeze = true;
  stepUpTo(p, *target);
  if (animator) animator->setTrigger("Stabbing");
  p.startRoutine(p.KnifeAttack(target->no).named("KnifeAttack"));
  return RowOutcome::endFrame;
}

}  // namespace game
