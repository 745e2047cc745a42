// The player's context-action handler: the prelude that runs every frame
// (locomotion, flight control, zombie bite, a few per-frame flags), then the
// walk down the priority table.
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr float kZombieBiteReach = 0.7f;
constexpr float kZombieBitePause = 2;
constexpr float kHandInHand = 0.6f;
constexpr float kHeartReach = 4;
constexpr float kLoveShown = 100;

// The zombie player's bite; it has no other situation, so the frame ends here.
void zombieBite(Character& p, Main& m) {
  const int victim = p.GetNearest0(3);
  if (victim < 0) return;
  const float d = p.getDistance(victim);
  // A bite animation still playing hides the prompt, so a second bite cannot start over it.
  if (!(d > 0 && d < kZombieBiteReach) || inState(playerAnimator(p), {"ZomAttack"})) return;
  p.showActionText("(X)Attack");
  // During the pause the prompt stays up but X does nothing.
  if (p.timer4 > 0 || !m.buttonX()) return;
  p.timer4 = kZombieBitePause;
  Character* v = Main::rosterCharacter(victim);
  eng::SceneObject* body = Main::rosterBody(victim);
  // The blood appears at the victim's torso, else at its body, else where the player stands.
  const eng::SceneObject* torso = v && v->playerTorso ? v->playerTorso.get() : body;
  m.getBloodFlush(torso ? torso->transform().position() : p.transform().position(), body);
  p.startRoutine(p.ZombieAttack(victim));
}

// Climb while R is held in flight; with R and the stick idle, hover or land.
void flightControl(Character& p, Main& m) {
  // Reset on each call before the early return, so climbing lasts only while R is held: 2 with R
  // down, -3 again in the first frame without it.
  p.upspeed = -3;
  if (p.isMobile || !p.isJump || p.isSki) return;
  eng::Animator* animator = playerAnimator(p);
  if (m.buttonRdown()) {
    if (animator) animator->setInteger("FlyMove", 1);
    p.upspeed = 2;
  } else if (p.ax == 0 && p.ay == 0) {
    if (p.isGround) p.isJump = false;
    if (animator) animator->setInteger("FlyMove", p.isGround ? 0 : 2);
  }
}

// Starts the heart below 4 metres and stops it above 4; isHeartMoving keeps play and stop from
// being repeated each frame. Without a LoveMaxNo the distance counts as 9999.
void loveHeart(Character& p, const Main& m) {
  auto* heart = p.heart ? p.heart->getComponent<eng::ParticleSystem>() : nullptr;
  const bool loved = p.LoveMax >= kLoveShown && p.LoveMaxNo >= 0;
  const float d = p.LoveMaxNo >= 0 ? p.getDistance(p.LoveMaxNo) : 9999;
  if (!p.isHeartMoving) {
    if (loved && d < kHeartReach && heart) {
      heart->play();
      p.isHeartMoving = true;
    }
  } else if ((loved && d > kHeartReach) || !loved || m.isZombie) {
    if (heart) heart->stop();
    p.isHeartMoving = false;
  }
}

}  // namespace

void Character::Player2() {
  if (Main::isGameOver || !main) return;
  Main& m = *main;
  PlayerControl();
  if (m.isZombie) clearMurderNo(no);
  if (informationWindow && informationNo >= 0) information(informationNo);
  if (Main::isGunUse && (!isAimWeapon() || isCrouch || isMobile || isJump)) AimWeaponOff();
  // Other kinds never reach flightControl, so their jump is ended or made to fall here.
  if (isJump && !isHumanKind(type)) {
    eng::Animator* animator = playerAnimator(*this);
    if (isGround) {
      isJump = false;
      if (animator) animator->setInteger("FlyMove", 0);
    } else {
      upspeed = -3;
      if (animator) animator->setInteger("FlyMove", 2);
    }
  }
  // Returning here keeps these kinds from the whole action table.
  if (!isHumanKind(type)) {
    zombieBite(*this, m);
    return;
  }
  flightControl(*this, m);
  isHandShake = lover >= 0 && Main::rosterBody(lover) && getDistance(lover) <= kHandInHand;
  loveHeart(*this, m);

  ActionFrame frame{*this, m};
  frame.target = lookableNearestNo;
  // The remembered nearest number can outlive its body; a fresh search replaces it in the field as
  // well as in the frame.
  if (frame.target >= 0 && !Main::rosterBody(frame.target)) frame.target = lookableNearestNo = GetNearest0(0);
  // Without a target the distance is 0, so a row must test target before trusting it.
  frame.targetDistance = frame.target >= 0 ? getDistance(frame.target) : 0;
  // The table's order is the priority: the first row to return endFrame shuts out those after it,
  // and the rows share this one frame object.
  for (ActionRow row : kActionRows)
    if (row(frame) == RowOutcome::endFrame) return;
}

}  // namespace game
