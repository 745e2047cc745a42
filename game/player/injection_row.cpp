// Row 14: a filled syringe in hand and someone alive within reach: X injects it.
#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/attack_support.h"
#include "game/player/player_support.h"
#include "game/world/syringe.h"

namespace game {

RowOutcome injectionRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!m.caniOS()) return RowOutcome::notApplicable;
  Character* target = targetInReach(f);
  const eng::SceneObject* held = p.holdItem.get();
  // The name is compared first, so the component is looked up only on an item named exactly
  // "syringe"; anything else leaves the pointer null.
  const auto* syringe = held && held->name() == "syringe" ? held->getComponent<Syringe>() : nullptr;
  eng::Animator* animator = playerAnimator(p);
  // The null tests come before the reads of empty and isDead. During the Punch state the row steps
  // aside, so X cannot start a second injection mid-swing.
  if (!target || !syringe || syringe->empty || target->isDead || inState(animator, {"Punch"}))
    return RowOutcome::notApplicable;
  p.showActionText(Main::English ? "(X)Injection" : "(X)注入");
  if (!m.buttonX()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  p.freeze = true;
  p.timer4 = 1.2f;
  stepUpTo(p, *target);
  // A crouching player gets no punch animation, but the injection routine below still starts.
  if (animator && !p.isCrouch) animator->setTrigger("Punch");
  p.startRoutine(p.SyringeAttack(target->no));
  return RowOutcome::endFrame;
}

}  // namespace game
