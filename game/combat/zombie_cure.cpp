// Undoing harm: the cure of a converted zombie and the revival of the dead.
#include <string>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/body/body_parts.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/missing_part.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

// Holds two Character methods that take a roster number and bring that character back into play,
// each leaving early when there is nothing to undo. RestoreZombie swaps the kind for the one
// curedKindOf gives, then clears the zombie poses; Heal leaves the kind alone and resets health,
// body and flags. Both end by giving a character that the computer steers a new state and goal,
// while a player steering by hand keeps the state it had.
constexpr int kMissionCureZombie = 11;

// The two kinds zombieWave spawns. RestoreZombie refuses them, while Heal keeps their look and
// sends them back to hunting.
bool isWaveZombie(int kind) {
  return kind == static_cast<int>(CharacterType::zombie) || kind == static_cast<int>(CharacterType::zombieGirl);
}

void enableController(Character& c) {
  auto* controller = componentAt<eng::CharacterController>(c.cc);
  if (controller && !controller->enabled()) controller->setEnabled(true);
}

// Without its own animator the character takes the one of its body model.
eng::Animator* animatorOrModels(Character& c) {
  static bool told = false;
  // The borrowed animator is stored in c.anim, so the choice outlasts this call.
  if (!c.anim && c.mecanim && c.mecanim->getComponent<eng::Animator>()) c.anim = c.mecanim;
  eng::Animator* animator = animatorOf(c);
  if (!animator) reportMissingPart(told, "cure", "animator", c.no);
  return animator;
}

}  // namespace

void Character::RestoreZombie(int no2) {
  if (no2 < 0) return;
  Character* c = rosterCharacter(no2);
  // All refusals come before the kind changes, so a human or a wave zombie can't complete the
  // mission.
  if (!c || isHumanKind(c->type) || isWaveZombie(c->type)) return;
  c->type = curedKindOf(c->type, no2);
  if (Main* manager = managerOf(*this)) manager->SetMissionComplete(kMissionCureZombie);
  if (Character* player = Main::rosterCharacter(playerNo)) {
    std::string message = "#";  // appended, not "#" + ...: g++ 12 misreads that as an overlapping copy
    // Roster numbers start at 0 but are shown from 1: number 4 reads "#5".
    message += std::to_string(no2 + 1);
    message += ' ';
    message += getName(no2);
    message += Main::English ? " restored" : "又变回人类了";
    player->showMessage(message);
  }
  if (eng::Animator* animator = animatorOrModels(*c)) {
    // Zombie() raises "Zombie" on every run, so the flags are lowered before the fade to idle; one
    // left up could pull the animator back into a zombie pose.
    for (const char* flag : {"Zombie", "ZomCrawl", "ZomWalk", "ZomEat"}) animator->setBool(flag, false);
    animator->crossFade("idle", 0);
  }
  c->freeze = true;
  if (Main::English)
    c->showTalkText("What?");
  else
    c->showTalkText(c->sex == 1 ? "あれ？\n俺どうしたの？" : "咦?\n我怎么了?");
  UpdateStatusName(no2);
  const bool player = no2 == playerNo;
  if (!player || Main::Auto) {
    c->state = static_cast<int>(st::freetime);
    c->newGoal();
  }
  if (player) enableController(*c);
}

// No step here waits, so once the body runs it goes through to the end without a frame in between;
// co_return alone makes it a coroutine.
eng::Routine Character::Heal(int no2) {
  static bool toldAnimator = false, toldAgent = false;
  Character* c = rosterCharacter(no2);
  // Only the dead pass. As isDead is cleared further down, a second call for the same character
  // does nothing.
  if (!c || !c->isDead) co_return;
  const bool player = no2 == playerNo;
  // eligiblePrey passes over anyone iced or turned to stone, so these flags must not outlive the
  // revival.
  c->isRocked = false;
  c->isIced = false;
  // Guards, maids and the wave zombies wear their own body's look, which a
  // redraw from the look numbers would spoil.
  const int kind = c->type;
  const bool ownLook = kind == static_cast<int>(CharacterType::guard) || kind == static_cast<int>(CharacterType::maid) ||
                       isWaveZombie(kind);
  if (!ownLook)
    if (Main* manager = managerOf(*c))
      manager->setupHair(c->no, c->hairNo, c->rev, c->hairColor, c->eyeColor, c->megane, c->cosNo);
  if (player) {
    c->clearMurderNo(no2);
    enableController(*c);
  }
  c->o2 = 100;
  c->hp = c->hpMax;
  c->murderNo = -1;
  c->targetedTeacher = -1;
  c->restoreRagDoll(no2, true, true);
  if (isHumanKind(kind))
    c->showTalkText(Main::English ? "I'm alive \nonce again!" : "我又活过来了!");
  // Keeps the heading but drops pitch and roll, so a body lying at (80, 135, 10) stands up at (0,
  // 135, 0).
  const float yaw = c->transform().eulerAngles().y;
  c->transform().setRotation(eng::Quaternion::euler(0, yaw, 0));
  if (eng::Animator* animator = animatorOf(*c)) {
    animator->setEnabled(true);
    animator->speed = 1;
  } else {
    reportMissingPart(toldAnimator, "revival", "animator", no2);
  }
  if (auto* agent = componentAt<eng::NavMeshAgent>(c->agent)) {
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->setEnabled(false);
  } else if (!player) {
    reportMissingPart(toldAgent, "revival", "navigation agent", no2);
  }
  c->isDead = false;
  c->isExit = false;
  c->freeze = false;
  c->wait = false;
  // The player lets go if this is the body being dragged.
  if (Character* p = Main::rosterCharacter(playerNo); p && p->isDrag == no2) p->isDrag = -1;
  if (!player || Main::Auto) {
    // Wave zombies resume the state that matches their kind. Everyone else gets free time, and
    // Zombie() replaces that with a hunting state if it drives the character.
    if (kind == static_cast<int>(CharacterType::zombieGirl))
      c->state = static_cast<int>(st::zombie2);
    else if (kind == static_cast<int>(CharacterType::zombie))
      c->state = static_cast<int>(st::zombie);
    else
      c->state = static_cast<int>(st::freetime);
    c->newGoal();
  }
  if (player && Main::isGameOver) Main::isGameOver = false;
}

}  // namespace game
