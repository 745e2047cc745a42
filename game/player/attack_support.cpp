/*
 * Helpers that turn the frame's target index into a character and write poses, look state and
 * attack flags straight onto the objects passed in. Nothing is remembered between calls. The
 * target's freeze and the melee flags are set but not cleared here, so they outlast the call.
 */
#include "game/player/attack_support.h"

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/player/player_support.h"

namespace game {

namespace {
constexpr float kReach = 1;
}

Character* targetInReach(const ActionFrame& f) {
  // The index is tested first because a frame without a target has distance 0, which would pass as
  // in reach.
  if (f.target < 0 || f.target == f.player.isDakko || !(f.targetDistance < kReach)) return nullptr;
  return Main::rosterCharacter(f.target);
}

void standUp(Character& player) {
  if (eng::Animator* animator = playerAnimator(player))
    for (const char* pose : {"Sleep", "Crouch", "SitDown", "SitDown2", "SitDown3"}) animator->setBool(pose, false);
  player.isCrouch = false;
  player.isSitdown = false;
}

void stepUpTo(Character& player, Character& target) {
  target.isCrouch = false;
  if (eng::Animator* animator = animatorOf(target)) {
    animator->setBool("Crouch", false);
    animator->setBool("SitDown", false);
  }
  target.freeze = true;
  player.LookAtNow(target.no);
  const eng::Transform& self = player.transform();
  // Must follow LookAtNow, since the offsets use the player's axes.
  player.transform().setPosition(target.transform().position() - self.forward() * 0.5f - self.right() * 0.2f);
}

void faceTarget(Character& player, int target) {
  if (target < 0) return;
  player.LookAtNow(target);
  player.lookTarget = target;
  player.lookWeight = 0;
  player.lookCount = 0;
}

void startMelee(Main& m) {
  m.inAttack = true;
  m.FirstAttack = true;
  m.attackTimer = 0;
}

}  // namespace game
