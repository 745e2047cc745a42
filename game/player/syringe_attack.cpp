// The player's injection: the syringe is emptied, the injection animation
// plays, the player names what it injected, then the medicine acts on the
// target (the player itself for a self-injection). Every wait is plain game
// seconds; a target that no longer qualifies ends the injection there.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/syringe_look.h"
#include "game/world/syringe.h"

namespace game {

namespace {

// The numbers matter: SyringeAttack switches on the syringe's plain int, so 2 is sleeping and 8 is
// frozen. Inserting a name in the middle would shift the effect of each syringe numbered after it.
enum Medicine { poison, revive, sleeping, zombify, diuretic, cureZombie, hunger, fullHeal, frozen, petrified };

constexpr float kPlunge = 1.6f;
constexpr float kTakesEffect = 5;
constexpr float kPoisonDamage = 200;
constexpr float kSleepSeconds = 300;
// Inclusive bound: type 49 still counts as human, 50 does not.
constexpr int kHumanKindsEnd = 49;

// Sets the wait flag and the held pose together. The flag changes even when the target has no
// animator.
void hold(Character& target, bool on) {
  target.wait = on;
  if (eng::Animator* animator = animatorOf(target)) animator->setBool("APPREHENDED", on);
}

// Animator and agent are switched off before the ragdoll call, so neither keeps writing the pose
// or position of the sleeping body. SyringeAttack does nothing after this call but return, so a
// self-injection loses no step if stopping the target's routines also stops the injection.
void fallAsleep(Character& player, Character& target) {
  target.sleep = true;
  if (eng::Animator* animator = animatorOf(target); animator && animator->enabled()) animator->setEnabled(false);
  if (eng::NavMeshAgent* agent = agentOf(target); agent && agent->enabled()) {
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->setEnabled(false);
  }
  player.restoreRagDoll(target.no, false, false);
  target.dropPositionY = target.transform().position().y;
  target.showTalkText("ZZzzz");
  target.sleepTimer = kSleepSeconds;
  target.murderNo = -1;
  target.stopAllRoutines();
}

// Ice or stone: the costume painter draws the cover from the flags.
void cover(Main& m, Character& target, bool ice) {
  // The two cover flags are opposites, so a later cover of the other sort replaces the first
  // instead of adding to it.
  target.freeze = true;
  target.isIced = ice;
  target.isRocked = !ice;
  // Speed 0 holds the current pose with the animator still enabled, unlike fallAsleep, which
  // disables it.
  if (eng::Animator* animator = animatorOf(target)) animator->speed = 0;
  // Passes the target's own costume and eye colour, so only the cover changes. It has to come
  // after the flags, which the painter reads.
  m.costumeEyeChange2(&target, target.cosNo, target.eyeColor);
}

}  // namespace

// The look goes on the barrel (the template's root draws nothing).
void showSyringeLook(const Main& m, eng::SceneObject& syringe, bool filled) {
  const std::size_t look = filled ? 1 : 0;
  // Tests the one entry needed, not the whole list: with a single entry the empty look (index 0)
  // still works, while the filled look (index 1) takes the warning.
  if (m.syringeMat.size() <= look || m.syringeMat[look].empty()) {
    // Static, so the once-only report is shared by all syringes, not kept for each.
    static bool reported[2] = {};
    if (!reported[look])
      eng::logWarning(filled ? "syringe: Main.syringeMat has no filled look; the syringe keeps its look"
                             : "syringe: Main.syringeMat has no empty look; the syringe keeps its look");
    reported[look] = true;
    return;
  }
  eng::Transform* barrel = syringe.transform().find("barrel");
  eng::SceneObject* drawn = barrel ? &barrel->gameObject() : &syringe;
  // Replaces the renderer's whole material list with this single one.
  if (auto* renderer = drawn->getComponent<eng::Renderer>())
    renderer->materials.assign(1, eng::findMaterial(m.syringeMat[look]));
}

// Runs as a routine on the injecting character; no2 is the target's roster number. The syringe's
// data is copied before the first wait, and the hand and the roster are read again after it.
eng::Routine Character::SyringeAttack(int no2) {
  eng::SceneObject* held = holdItem.get();
  Syringe* syringe = held ? held->getComponent<Syringe>() : nullptr;
  if (!syringe || syringe->empty || !main) co_return;
  // Marked empty before the first wait, so a second call during the plunge stops at the check
  // above and one dose cannot act twice.
  syringe->empty = true;
  // Number and name are copied because the item may have left the hand by the end of the wait.
  const int medicine = syringe->no;
  const std::string mname = syringe->mname;
  co_await eng::seconds(kPlunge);

  Main& m = *main;
  held = holdItem.get();
  // If the item left the hand during the plunge, the injection ends without effect, yet the dose
  // stays spent.
  if (!held) co_return;
  showSyringeLook(m, *held, false);
  Character* target = Main::rosterCharacter(no2);
  if (target) target->freeze = false;
  freeze = false;
  std::string line = Main::English ? "I injected " + mname : mname;
  if (!Main::English) line += "注入";
  showTalkText(line);
  // Tested only here, so the player still speaks the line when nobody holds that roster number.
  if (!target) co_return;

  const bool human = target->type <= kHumanKindsEnd;
  switch (medicine) {
    case poison:
      // The damage lands 10 s after the spoken line: 5 s until the target is held, then 5 s in the
      // hold.
      if (!m.caniOS() || target->isDead) co_return;
      co_await eng::seconds(kTakesEffect);
      hold(*target, true);
      co_await eng::seconds(kTakesEffect);
      if (Character* t = Main::rosterCharacter(no2)) {
        const eng::SceneObject* torso = t->playerTorso ? t->playerTorso.get() : &t->gameObject();
        t->getDamage2(no, "Spine", torso->transform().position(), transform().forward(), 0, kPoisonDamage);
        t->wait = false;
      }
      co_return;
    case revive:
      if (!target->isDead) co_return;
      co_await eng::seconds(4);
      // Heal is started on the target and not awaited, so it runs beside this routine; the thanks
      // follow 1.5 s later. Each step asks the roster again and is skipped if the entry is gone.
      if (Character* t = Main::rosterCharacter(no2)) t->startRoutine(Heal(no2));
      co_await eng::seconds(1.5f);
      if (Character* t = Main::rosterCharacter(no2)) t->startRoutine(ThankYou(no2));
      co_return;
    case sleeping:
      if (target->isDead) co_return;
      // A target already asleep only has its timer set back to 300 s, at once and without the 5 s
      // delay.
      if (target->sleep) {
        target->showTalkText("ZZzzz");
        target->sleepTimer = kSleepSeconds;
        target->murderNo = -1;
        co_return;
      }
      co_await eng::seconds(kTakesEffect);
      if (Character* t = Main::rosterCharacter(no2)) fallAsleep(*this, *t);
      co_return;
    case zombify:
      if (!human || target->isDead) co_return;
      co_await eng::seconds(kTakesEffect);
      hold(*target, true);
      co_await eng::seconds(kTakesEffect);
      if (Character* t = Main::rosterCharacter(no2)) {
        // The hold is lifted before the change, so the zombie does not start out in the held
        // state.
        hold(*t, false);
        t->murderNo = -1;
        makeZombie(no2);
      }
      co_return;
    case diuretic:
      if (!human || target->isDead) co_return;
      co_await eng::seconds(kTakesEffect);
      if (Character* t = Main::rosterCharacter(no2)) t->urine += 50;
      co_return;
    case cureZombie:
      // Accepts only types from zombieHuman upward, except zombieGirl.
      if (target->type < static_cast<int>(CharacterType::zombieHuman) || target->isKind(CharacterType::zombieGirl) ||
          target->isDead)
        co_return;
      co_await eng::seconds(kTakesEffect);
      RestoreZombie(no2);
      co_await eng::seconds(kTakesEffect);
      if (Character* t = Main::rosterCharacter(no2)) {
        t->freeze = false;
        t->murderNo = -1;
        t->startRoutine(ThankYou(no2));
      }
      co_return;
    case hunger:
      if (target->isDead) co_return;
      co_await eng::seconds(kTakesEffect);
      if (Character* t = Main::rosterCharacter(no2)) t->hungry = 100;
      co_return;
    case fullHeal:
      // Acts at once, with no wait, and fills up to the target's own maximum.
      target->hp = target->hpMax;
      co_return;
    case frozen:
    case petrified:
      // The excluded kinds and targets without a skin renderer are turned away before cover sets a
      // flag, so they are neither frozen nor painted.
      if (target->isKind(CharacterType::guard) || target->isKind(CharacterType::maid) ||
          target->isKind(CharacterType::zombieGirl) || !target->skinRender)
        co_return;
      cover(m, *target, medicine == frozen);
      co_return;
    default:
      co_return;
  }
}

}  // namespace game
