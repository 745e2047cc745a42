// Witnesses: a character who saw the player's violence (or a body) runs off,
// warns the students it meets and reports to the first authority it reaches;
// one who saw a threat only gets out of its way. The incident itself lives in
// the fields (murderNo, deadNo, reportNo), which the three keepers at the end
// hold consistent.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/incident_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;
using Kind = CharacterType;

bool is(int state, st value) { return state == static_cast<int>(value); }

void setAnimSpeedZero(Character& c) {
  if (eng::Animator* animator = animatorOf(c)) animator->setFloat("speed", 0);
}

// "(#" + number + ")", the way the HUD names a character.
std::string numberTag(int number) {
  std::string tag = "(#";
  tag += std::to_string(number);
  tag += ")";
  return tag;
}

// The one the fleeing character keeps its eyes on: the culprit, else the body.
int focusOf(const Character& c) {
  // The culprit wins when both are valid: murderNo 3 and deadNo 5 give 3. The result -1 means
  // there is nobody to look at.
  if (livingEntry(c.murderNo, "murderNo")) return c.murderNo;
  if (presentEntry(c.deadNo, "deadNo")) return c.deadNo;
  return -1;
}

void faceFocus(Character& c) {
  const int focus = focusOf(c);
  if (focus >= 0) c.LookAtNow(focus);
}

}  // namespace

// Runs in three stages: the shock on the spot, the choice of an escape point, then a loop that
// heads there and looks for someone to warn. Other routines may clear murderNo and deadNo during
// the waits, so the loop looks both up afresh on each pass.
eng::Routine Character::stateEscape() {
  isCrouch = false;
  stackPoint = 0;
  // Only logged: with neither number set, the loop below hands over to freetime on its first pass.
  if (murderNo < 0 && deadNo < 0) eng::logWarning("stateEscape error");
  isGoal = true;
  setSeatedPoses(*this, false);
  setAnimSpeedZero(*this);
  personalSpace();
  if (const int focus = focusOf(*this); focus >= 0) startRoutine(EmotionMarkMoving("Warn", focus));
  fireAnimTrigger(*this, "Surprised");

  // The shock: eyes on the culprit (or the body) while the surprise plays
  // and for a drawn while after it.
  while (isAnime("Surprised")) {
    faceFocus(*this);
    co_await eng::nextFrame();
  }
  // Counted in frames, so the length follows the frame rate: 60 frames last one second at 60
  // frames a second.
  const int shockFrames = eng::gameRandom().range(20, 79);
  for (int frame = 0; frame < shockFrames; ++frame) {
    faceFocus(*this);
    co_await eng::nextFrame();
  }

  showTalkText(Main::English ? "Oh, my gosh" : sex == 1 ? "うわああああ" : "哎呀");
  goal = {};
  if (isKind(Kind::student))
    getEscapeGoalPos();
  else
    goalPos = getEscapePos(4);
  calcPath();
  // Lowered only once the new path is there, because the loop takes either flag as the end of the
  // flight.
  isGoal = false;
  isGoal2 = false;

  for (;;) {
    const bool knowsCulprit = livingEntry(murderNo, "murderNo") != nullptr;
    const bool knowsBody = presentEntry(deadNo, "deadNo") != nullptr;
    // The flight also ends when nothing is left to flee from, for example after clearMurderNo()
    // when no body is known.
    if (isGoal || isGoal2 || (!knowsCulprit && !knowsBody)) {
      if (knowsCulprit) LookAtNow(murderNo);
      handOver(*this, st::freetime);
      co_return;
    }
    const int nearest = GetNearest();
    Character* other = livingEntry(nearest, "nearest");
    // The nearest one is worth a detour only if it isn't the culprit and doesn't know of one yet.
    if (knowsCulprit && other && nearest != murderNo && !livingEntry(other->murderNo, "murderNo")) {
      goal = Main::rosterBody(nearest);
      co_await walkToTarget(this);
      // Looked up again, as the listener may have gone during the walk.
      other = livingEntry(nearest, "nearest");
      // A copy, so the lines spoken after the wait below still name the same culprit if murderNo
      // is cleared meanwhile.
      const int culprit = murderNo;
      if (other && livingEntry(culprit, "murderNo")) {
        personalSpace();
        LookAtNow(nearest);
        fireAnimTrigger(*this, "Surprised");
        // Asked a second time because somebody else may have reported to the listener during the
        // walk.
        const bool authorityFree = !livingEntry(other->murderNo, "murderNo");
        if (other->isKind(Kind::student)) {
          showTalkText(Main::English ? "Escape from " + getName(culprit) : getName(culprit) + "逃跑");
          tellPlayer(getName(no) + " told " + getName(nearest) + " to escape.",
                     getName(no) + "说" + getName(nearest) + "叫他逃跑");
          // The student inherits both numbers and starts its own stateEscape, so the warning
          // passes from one student to the next.
          other->murderNo = culprit;
          other->deadNo = deadNo;
          other->newGoal0(static_cast<int>(st::escape), {});
        } else if (other->type >= 1 && other->type <= 5 && authorityFree) {
          // Reported before the lines are spoken, so the listener can act without waiting for them
          // to end.
          other->report(culprit, deadNo, no);
          showTalkText(Main::English ? getFname(nearest) + "Teacher! It is serious!" : getFname(nearest) + "老师!不得了!");
          co_await gameWait(4);
          showTalkText(Main::English ? getName(culprit) + " killed." : getName(culprit) + "击败他！");
        } else if (other->isKind(Kind::guard) && authorityFree) {
          other->report(culprit, deadNo, no);
          showTalkText(Main::English ? getName(culprit) + " killed." : getName(culprit) + "击败他！");
        }
      }
    } else if (!knowsCulprit && knowsBody && other && isTeacher(other->type) &&
               !livingEntry(other->murderNo, "murderNo") && !presentEntry(other->deadNo, "deadNo")) {
      // With only a body known, students are not warned; the witness seeks an isTeacher type that
      // has no incident of its own.
      goal = Main::rosterBody(nearest);
      co_await walkToTarget(this);
      other = livingEntry(nearest, "nearest");
      const int body = deadNo;
      if (other && presentEntry(body, "deadNo")) {
        personalSpace();
        LookAtNow(nearest);
        fireAnimTrigger(*this, "Surprised");
        // The -1 for the culprit sends report() to its second half, the one for a body.
        other->report(-1, body, no);
        if (other->isKind(Kind::guard)) {
          showTalkText(Main::English ? getName(body) + " was killed!" : getName(body) + "先生被击败了！");
        } else {
          showTalkText(Main::English ? getFname(nearest) + "Teacher! It's serious!" : getFname(nearest) + "老师!不得了！");
          co_await gameWait(2);
          showTalkText(Main::English ? getName(body) + " was killed" : getName(body) + "先生被击败了！");
        }
      }
    }
    // On a pass that warns nobody this is the only wait; without it the loop would never give
    // control back.
    co_await eng::seconds(0.5);
  }
}

// Gets out of the way of targetNo. It writes neither murderNo nor deadNo itself, so a threat alone
// gives this character nothing to report.
eng::Routine Character::stateEscape2() {
  Character* threat = livingEntry(targetNo, "targetNo");
  if (!threat) {
    eng::logWarning("escape2 target<0");
    co_return;
  }
  // Kept as a number, since targetNo can change and the threat can vanish while this runs; after a
  // wait the threat is looked up again by it.
  const int threatNo = targetNo;
  goal = {};
  isCrouch = false;
  stackPoint = 0;
  startRoutine(EmotionMarkMoving("Warn", threatNo));
  setSeatedPoses(*this, false);

  // Taken for a threat on foot, and also whenever this character's own nowSwing is set.
  if (!threat->isMobile || nowSwing) {
    if (nowSwing) {
      LookAtNow(threatNo);
      sayLine(*this, "Be careful!", "危险");
      // Holds the character still while the line is read; it must be lowered again before the path
      // is followed.
      freeze = true;
      co_await gameWait(3);
      freeze = false;
      goalPos = getEscapePos(3);
    } else if (threat->type >= static_cast<int>(Kind::zombie)) {
      LookAtNow(threatNo);
      sayLine(*this, "Is that\n a Zombie?!\nRun!", "是僵尸。");
      freeze = true;
      co_await gameWait(1);
      freeze = false;
      goal = {};
      goalNo = -1;
      if (isKind(Kind::student))
        getEscapeGoalPos();
      else
        goalPos = getEscapePos(5);
    }
    if (livingEntry(threatNo, "targetNo")) LookAtNow(threatNo);
  } else {
    sayLine(*this, "Be careful!", "危险");
    if (threat->speed < 2) LookAtNow(threatNo);
    const int vehicle = threat->mobileNo;
    // The limit depends on mobileNo: a speed of 2.5 counts as fast for 3 or 5 but not for 1 or 6,
    // which need more than 3.
    const bool fast = ((vehicle == 1 || vehicle == 6) && threat->speed > 3) ||
                      ((vehicle == 3 || vehicle == 5) && threat->speed > 2);
    if (fast && main && main->caniOS()) {
      threat->setNowMurder();
      const bool authority = isTeacher(type);
      // The torso gives the point of impact; without one the character's own position serves.
      const eng::Vector3 at = playerTorso ? playerTorso->transform().position() : transform().position();
      // isTeacher types get the milder pair, 10 and 5 in place of 50 and 40.
      getDamage2(threatNo, "Spine", at, threat->transform().forward(), authority ? 10.0f : 50.0f,
                 authority ? 5.0f : 40.0f);
      // The hit may have been fatal, and a dead character must not be given a path.
      if (isDead) co_return;
    }
    goalPos = getEscapePos(3);
    if (livingEntry(threatNo, "targetNo")) LookAtNow(threatNo);
  }

  calcPath();
  isGoal = false;
  isGoal2 = false;
  for (;;) {
    if (isGoal) {
      if (livingEntry(threatNo, "targetNo")) LookAtNow(threatNo);
      co_await gameWait(1);
      handOver(*this, st::freetime);
      co_return;
    }
    // Here isGoal2 doesn't end the flight as it does in stateEscape(): it asks for another escape
    // point and a new path. It is lowered afterwards so that one signal causes one change of
    // route.
    if (isGoal2) {
      goal = {};
      goalNo = -1;
      goalPos = getEscapePos(6);
      calcPath();
      isGoal2 = false;
    }
    co_await eng::seconds(0.1);
  }
}

// Turns what a witness says into a task: a living culprit leads to gotoCapture, otherwise a body
// leads to gotoAccident. Types that fail isTeacher ignore it, and so does a character already busy
// with an incident, so repeated reports don't restart its task.
void Character::report(int murderNo2, int deadNo2, int talkNo) {
  if (!isTeacher(type)) return;
  const bool knowsCulprit = livingEntry(murderNo, "murderNo") != nullptr;
  const bool knowsBody = presentEntry(deadNo, "deadNo") != nullptr;
  const int reporter = presentEntry(talkNo, "talkNo") ? talkNo : -1;
  eng::Animator* animator = animatorOf(*this);

  if (livingEntry(murderNo2, "murderNo2")) {
    // A character on its way to a body has murderNo -1 and passes this check, so news of the
    // culprit turns its visit into a pursuit.
    if (is(state, st::gotoCapture) || knowsCulprit) return;
    tellPlayer(getName(no) + " got a report from " + getName(talkNo) + numberTag(talkNo + 1),
               getName(no) + "和" + getName(talkNo) + numberTag(talkNo) + "收到了报告");
    if (!animator) return;
    animator->setFloat("speed", 0);
    isGoal = true;
    if (reporter >= 0) LookAtNow(reporter);
    reportNo = reporter;
    murderNo = murderNo2;
    // An invalid body number is stored as -1, so later readers see no body.
    deadNo = presentEntry(deadNo2, "deadNo2") ? deadNo2 : -1;
    captureReason = 0;
    goal = {};
    goalNo = murderNo2;
    // State and goals are filled in before newGoal(), the same order as in clearMurderNo().
    state = static_cast<int>(st::gotoCapture);
    newGoal();
    return;
  }

  Character* body = presentEntry(deadNo2, "deadNo2");
  if (!body) return;
  // Stricter than the check for a culprit: a body alone never interrupts a task or replaces a
  // known incident.
  if (is(state, st::gotoAccident) || is(state, st::gotoCapture) || knowsCulprit || knowsBody) return;
  // A guard sets out for a body only when the body is a guard's too.
  if (isKind(CharacterType::guard) && !body->isKind(CharacterType::guard)) return;
  if (!animator) return;
  animator->setFloat("speed", 0);
  isGoal = true;
  if (reporter >= 0) LookAtNow(reporter);
  murderNo = -1;
  goal = {};
  reportNo = reporter;
  deadNo = deadNo2;
  state = static_cast<int>(st::gotoAccident);
  // The place where the body lies now; if it is moved later, this point doesn't follow.
  goalPos = body->transform().position();
  newGoal();
}

// Afterwards no living roster character that hasn't left names a culprit who is dead, gone or no
// longer human. States stay untouched: a witness in flight notices the change on its next pass.
void Character::updateMurderNo() {
  const int count = static_cast<int>(Main::chcc.size());
  for (int i = 0; i < count; ++i) {
    Character* c = Main::rosterCharacter(i);
    if (!c || c->isDead || c->isExit || c->murderNo < 0) continue;
    // A culprit outside the roster or gone from it counts as none.
    const Character* culprit = presentEntry(c->murderNo, "murderNo");
    if (!culprit || culprit->isDead || !isHumanKind(culprit->type)) c->murderNo = -1;
  }
}

// Forgives no2, for instance when a zombie bites it. The sweep runs even if no2 names nobody in
// the roster.
void Character::clearMurderNo(int no2) {
  if (Character* culprit = Main::rosterCharacter(no2)) culprit->nowMurder = culprit->nowSwing = false;
  const int count = static_cast<int>(Main::chcc.size());
  for (int i = 0; i < count; ++i) {
    Character* c = Main::rosterCharacter(i);
    if (!c || c->isDead || c->isExit) continue;
    if (c->murderNo == no2) c->murderNo = -1;
    // Every pursuit and flight ends, whoever the culprit.
    if (is(c->state, st::gotoCapture)) {
      // A pursuer may be held still at this moment, and freetime needs it able to move.
      c->freeze = false;
      c->state = static_cast<int>(st::freetime);
      c->murderNo = -1;
      c->goalNo = -1;
      c->goal = {};
      c->newGoal();
    } else if (is(c->state, st::escape)) {
      // As with the pursuers, deadNo is kept: only the culprit is forgotten.
      c->state = static_cast<int>(st::freetime);
      c->murderNo = -1;
      c->newGoal();
    }
  }
}

// Lowers this character's own flags only; witnesses keep their murderNo, unlike after
// clearMurderNo().
void Character::resetMurderSwingFlag() { nowMurder = nowSwing = false; }

}  // namespace game
