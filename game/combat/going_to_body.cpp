// Going to a body: a staff member (or a guard, for a fallen guard) who saw or
// was told of a body walks there, kneels, and either revives it (the nurse,
// and anyone at a guard's or the maid's body) or buries it. Whatever happens
// on the way, the character ends with deadNo and murderNo cleared.
#include <string>

#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/incident_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using st = Character::st;
using Kind = CharacterType;

constexpr float kSightMetres = 15;
constexpr float kKneelMetres = 3;

// Teachers, the clerk, the principal and the lecturer leave a body to whoever
// took charge of it; the nurse and the guards do not.
bool defersToCarer(const Character& c) { return c.type < 4 || c.type == 5; }

void finish(Character& c) {
  c.NormalFace();
  c.isCrouch = false;
  setAnimBool(c, "Crouch", false);
  c.deadNo = -1;
  c.murderNo = -1;
  handOver(c, st::freetime);
}

void leaveItToCarer(Character& c) {
  sayLine(c, "I'll Leave it\n to you", "我把这件事交给你办");
  setAnimBool(c, "Crouch", false);
}

// The body still to be walked to: present, and not buried.
Character* bodyOf(int no) { return presentEntry(no, "deadNo"); }

void bury(Character& body) {
  body.targetedTeacher = -1;
  for (const eng::ObjectRef* part :
       {&body.skinRender, &body.myHair, &body.myHair2, &body.myHair3, &body.myMegane, &body.armBand})
    setRendererEnabled(*part, false);
  body.isExit = true;
}

}  // namespace

eng::Routine Character::stateGotoAccident() {
  stackPoint = 0;
  if (livingEntry(murderNo, "murderNo") || !bodyOf(deadNo)) {
    finish(*this);
    co_return;
  }
  isCrouch = false;
  setAnimBool(*this, "Crouch", false);
  setSeatedPoses(*this, false);
  isGoal = true;
  if (eng::Animator* animator = animatorOf(*this)) animator->setFloat("speed", 0);
  personalSpace();
  co_await gameWait(3);

  goal = {};
  Character* body = bodyOf(deadNo);
  if (!body) {
    finish(*this);
    co_return;
  }
  int target = deadNo;
  goalPos = body->transform().position();
  goalNo = -1;
  calcPath();
  isGoal = false;
  isGoal2 = false;

  // On the way: a body in sight may take over as the one to go to.
  while (!isGoal && !isGoal2 && !isDead) {
    if (!bodyOf(deadNo)) {
      finish(*this);
      co_return;
    }
    const int seen = GetNearestHumanDead();
    Character* seenBody = bodyOf(seen);
    if (seenBody && seenBody->isDead && lookable(seen, kSightMetres)) {
      if (defersToCarer(*this) && seenBody->isKind(Kind::guard)) {
        finish(*this);
        co_return;
      }
      if (defersToCarer(*this) && liveHolder(seenBody->targetedTeacher) != -1) {
        leaveItToCarer(*this);
        finish(*this);
        co_return;
      }
      startRoutine(EmotionMarkMoving("Warn", seen));
      goal = {};
      goalNo = seen;
      target = seen;
      calcPath();
      isGoal = false;
      isGoal2 = false;
      while (!isGoal && !isGoal2 && !isDead && bodyOf(target)) co_await eng::nextFrame();
      break;
    }
    co_await eng::nextFrame();
  }

  body = bodyOf(target);
  if ((isGoal2 && !isGoal) || !body || getDistance(target) > kKneelMetres) {
    finish(*this);
    co_return;
  }
  setAnimBool(*this, "Crouch", true);
  personalSpace();
  LookAtNow(target);
  co_await gameWait(5);

  body = bodyOf(target);
  if (!body) {
    finish(*this);
    co_return;
  }
  if (liveHolder(body->targetedTeacher) != -1 && defersToCarer(*this)) {
    leaveItToCarer(*this);
    finish(*this);
    co_return;
  }
  showTalkText(Main::English ? "Oh My Gosh\n" + getName(target) + " is Dead!\n" : getName(target) + "先生死了");
  body->targetedTeacher = no;
  co_await gameWait(5);

  letPlayerDropBody(target);
  body = bodyOf(target);
  if (!body) {
    finish(*this);
    co_return;
  }
  if (no == Main::nurseNo || body->isKind(Kind::guard) || body->isKind(Kind::maid)) {
    showTalkText(Main::English ? "I heal " + getName(target) : getName(target) + "治疗了他们。");
    co_await gameWait(1);
    if (bodyOf(target)) co_await Heal(target);
    finish(*this);
    co_return;
  }
  if (!body->isDead) {
    finish(*this);
    co_return;
  }
  const Character* carer = Main::rosterCharacter(liveHolder(body->targetedTeacher));
  if (carer && carer->isKind(Kind::nurse)) {
    leaveItToCarer(*this);
    finish(*this);
    co_return;
  }
  if (!body->skinRender) {
    finish(*this);
    co_return;
  }
  sayLine(*this, "I buried the body.", "尸体被埋葬了。");
  co_await gameWait(6);
  if (Character* buried = bodyOf(target)) bury(*buried);
  finish(*this);
}

}  // namespace game
