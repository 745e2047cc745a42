// The zombie's bite and the conversion of its victim. The bite holds both
// bodies still while it runs; whatever stops it before its end (the biter's
// death, a restart of the biter's behaviour, the owner going away) lifts those
// holds through a stop cleanup, so no victim is left frozen for good.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/missing_part.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr float kBiteReach = 2.3f;  // metres between the two when the bite starts
constexpr double kAfterAttack = 2;  // engine seconds once the attack animation is over
constexpr double kStandUp = 0.5;    // engine seconds between standing up and turning

}  // namespace

eng::Routine Character::ZombieAttack(int no2) {
  if (auto* navAgent = componentAt<eng::NavMeshAgent>(agent)) {
    if (!navAgent->enabled()) {
      navAgent->updatePosition = true;
      navAgent->setEnabled(true);
    }
  } else {
    static bool told = false;
    reportMissingPart(told, "bite", "navigation agent", no);
  }
  // A roster number that names nobody is a victim out of reach.
  const eng::Ref<Character> victimRef = rosterCharacter(no2);
  if (!victimRef || victimRef.get() == this) co_return;
  if (eng::Vector3::distance(victimRef->transform().position(), transform().position()) > kBiteReach) co_return;

  Character* victim = victimRef.get();
  const bool victimIsPlayer = no2 == playerNo;
  if (!victimIsPlayer) victim->freeze = true;
  freeze = true;
  eng::StopGuard release = eng::onStop([this, victimRef] { releaseStoppedBite(victimRef, false); });
  emotion += 10;
  LookAtNow(no2);
  transform().setPosition(victim->transform().position());
  clearMurderNo(no2);
  killedVoice(no2);
  victim->splash(victim->isKind(CharacterType::shrineMaiden) ? "joint_Torso" : "Spine");
  if (eng::Animator* animator = animatorOf(*this))
    animator->setTrigger("ZomAttack");
  else {
    static bool told = false;
    reportMissingPart(told, "bite", "animator", no);
  }

  // The cached animator state is refreshed by the per-frame driver, frozen or not.
  while (isAnime("ZomAttack") && victimRef) {
    LookAtNow(no2);
    co_await eng::nextFrame();
  }
  co_await eng::seconds(kAfterAttack);
  victim = victimRef.get();
  if (isDead || !victim) {
    if (victim) victim->freeze = false;
    release.disarm();
    if (!victim && !isDead) freeze = false;
    co_return;
  }

  victim->splash("Spine");
  victim->kill(transform().forward(), 0, 0.5f);
  if (victimIsPlayer) {
    // No game over for a bitten player: it stands up as a zombie. Until it
    // does, a stop of the bite counts it as killed.
    victim->isDead = false;
    Main::isGameOver = false;
    release = eng::onStop([this, victimRef] { releaseStoppedBite(victimRef, true); });
  }
  transform().setPosition(victim->transform().position());
  LookAtNow(no2);
  victim->splash("Spine");
  if (type > static_cast<int>(CharacterType::zombie)) showTalkText(Main::English ? "Om nom nom nom" : "狼吞虎咽");
  if (main && main->caniOS()) playSound(main->se15);
  eng::Animator* animator = animatorOf(*this);
  if (animator) {
    animator->setBool("Zombie", true);
    animator->setBool("ZomEat", true);
    animator->setBool("ZomWalk", false);
  }
  hungry *= 0.5f;

  const double meal = (no == playerNo ? 3.0 : 4.0) / Main::speed4 + 1.0;
  co_await eng::seconds(meal);
  animator = animatorOf(*this);
  if (animator) {
    animator->setBool("Zombie", true);
    animator->setBool("ZomEat", false);
    animator->setBool("ZomWalk", false);
  }
  showTalkText("");
  hungry = 0;
  victim = victimRef.get();
  if (!victim) {
    release.disarm();
    freeze = false;
    co_return;
  }
  victim->isDead = false;
  victim->restoreRagDoll(no2, true, true);
  co_await eng::seconds(kStandUp);

  victim = victimRef.get();
  release.disarm();
  if (victim) {
    if (auto* controller = victimIsPlayer ? componentAt<eng::CharacterController>(victim->cc) : nullptr) {
      controller->setEnabled(true);
    }
    makeZombie(no2);
  }
  freeze = false;
}

void Character::releaseStoppedBite(eng::Ref<Character> victimRef, bool playerCountsAsKilled) {
  if (Character* victim = victimRef.get()) {
    victim->freeze = false;
    if (playerCountsAsKilled) {
      victim->isDead = true;
      Main::isGameOver = true;
      victim->GameOver0();
    }
  }
  if (!isDead && !isHumanKind(type)) freeze = false;
}

void Character::makeZombie(int no2) {
  Character* c = rosterCharacter(no2);
  if (!c || !isHumanKind(c->type)) return;
  const bool isPlayer = no2 == playerNo;
  if (isPlayer) clearMurderNo(no2);
  if (c->isNoRagDoll) {
    if (eng::Animator* animator = animatorOf(*c)) {
      animator->setEnabled(true);
      for (const char* pose : {"Aim", "AimP", "SitDown", "SitDown2", "SitDown3", "Crouch", "APPREHENDED"})
        animator->setBool(pose, false);
      c->isCrouch = false;
      animator->setFloat("speed", 0);
      animator->setBool("Zombie", true);
    } else {
      static bool told = false;
      reportMissingPart(told, "bite (the converted)", "animator", no2);
    }
  }
  c->type = zombieKindOf(c->type);
  c->hungry = 100;
  c->urine = 0;
  UpdateStatusName(no2);
  c->showTalkText("");
  if (!isPlayer || Main::Auto) {
    c->state = static_cast<int>(st::zombie);
    c->goal = nullptr;
    c->newGoal();
  }
  if (!c->isDead) c->freeze = false;
}

}  // namespace game
