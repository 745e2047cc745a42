// Pursuit: an authority (or anyone hit who fights back) chases the culprit in
// its murderNo. Most pursuers close in and arrest; delinquents and male
// students strike instead. Guards shoot on the way and stop to revive a fallen
// guard. There is no time limit on a chase.
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/incident_support.h"
#include "game/combat/police_bullet.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using st = Character::st;
using Kind = CharacterType;

constexpr float kArrestMetres = 0.7f;
constexpr float kStrikeMetres = 1.0f;
constexpr float kShotMetres = 20.0f;
constexpr float kFallenGuardMetres = 10.0f;
constexpr float kTendMetres = 3.0f;
constexpr float kHeldSeconds = 10.0f;  // fixed time an arrested character is held

bool is(int state, st value) { return state == static_cast<int>(value); }

// The limits themselves belong to the slower step: 12 m gives 4, exactly 10 m gives 3, and exactly
// 5 m gives 2.
float chaseSpeed(float distance) { return distance > 10 ? 4.0f : distance > 5 ? 3.0f : 2.0f; }

// The pursuer's culprit, when it is still pursuing a living one.
Character* pursued(Character& c) {
  // The state is tested as well as the culprit, because arrestCulprit() takes other pursuers off
  // the chase by changing their state while their routines wait.
  if (!is(c.state, st::gotoCapture)) return nullptr;
  return livingEntry(c.murderNo, "murderNo");
}

// The goal flags are cleared after planning, so the chase loop waits for a new arrival instead of
// ending on the previous one.
void planToCulprit(Character& c) {
  c.goal = {};
  c.goalNo = c.murderNo;
  c.calcPath();
  c.isGoal = false;
  c.isGoal2 = false;
}

// murderNo is left as it is; a caller that wants the culprit forgotten must clear it first.
void endPursuit(Character& c) {
  c.wait = false;
  c.freeze = false;
  c.showTalkText("");
  handOver(c, st::freetime);
}

// A guard whose cooldown is over and that sees its culprit in range fires;
// the shot itself follows the "Fire" gesture.
bool guardShoots(Character& c) {
  if (!c.isKind(Kind::guard) || c.timer4 > 0 || !c.lookable(c.murderNo, kShotMetres)) return false;
  // timer4 spaces the shots by a random 3 to 6 s.
  c.timer4 = eng::gameRandom().range(3.0f, 6.0f);
  c.LookAtNow(c.murderNo);
  fireAnimTrigger(c, "Fire");
  // The shot comes half a second later, when the guard or its target may have died, so
  // SakuraFire() checks both again.
  c.invoke("SakuraFire", 0.5f);
  return true;
}

// A guard's body nobody tends, seen within 10 m: its roster number, else -1.
int untendedGuardBody(Character& c) {
  const int seen = c.GetNearestHumanDead();
  Character* body = presentEntry(seen, "fallen guard");
  if (!body || !body->isDead || !body->isKind(Kind::guard)) return -1;
  // A live holder in targetedTeacher means someone has already claimed this body.
  if (liveHolder(body->targetedTeacher) != -1 || !c.lookable(seen, kFallenGuardMetres)) return -1;
  return seen;
}

// A guard kneels by a fallen guard and revives it, unless another already does.
eng::Routine tendFallenGuard(Character* c, int body) {
  c->startRoutine(c->EmotionMarkMoving("Warn", body));
  c->goal = {};
  c->goalNo = -1;
  if (Character* b = presentEntry(body, "fallen guard")) c->goalPos = b->transform().position();
  c->calcPath();
  c->isGoal = false;
  c->isGoal2 = false;
  while (!c->isGoal && !c->isGoal2 && !c->isDead && presentEntry(body, "fallen guard")) co_await eng::nextFrame();
  Character* b = presentEntry(body, "fallen guard");
  // A walk can end short of the body: at 3.5 m, for example, the guard gives up and the caller
  // plans the chase again.
  if (!b || c->isDead || c->getDistance(body) > kTendMetres) co_return;
  // The claim is checked again on arrival, since another guard may have taken the body during the
  // walk.
  if (liveHolder(b->targetedTeacher) != -1) {
    sayLine(*c, "I'll Leave it\n to you", "我把它交给你");
    co_return;
  }
  // Claimed before the first wait below, so that untendedGuardBody() passes this body over for
  // other guards while this one kneels.
  b->targetedTeacher = c->no;
  letPlayerDropBody(body);
  setAnimBool(*c, "Crouch", true);
  c->personalSpace();
  c->LookAtNow(body);
  co_await gameWait(2);
  c->showTalkText(Main::English ? "I heal " + c->getName(body) : c->getName(body) + "治疗了他们");
  co_await gameWait(1);
  if (presentEntry(body, "fallen guard")) co_await c->Heal(body);
  co_await gameWait(1);
  // Outside the check on the body, so the guard stands up even if the body has gone meanwhile.
  setAnimBool(*c, "Crouch", false);
}

// The pursuer within reach of its culprit: the player's arrest ends the game;
// anyone else is held 10 s and let go.
eng::Routine arrestCulprit(Character* c, int culpritNo) {
  Character* culprit = livingEntry(culpritNo, "murderNo");
  if (!culprit) co_return;
  if (culpritNo == c->playerNo) {
    // Read before it is set below: the pursuer that ends the game adds 50 to its emotion and hands
    // over its captureReason, while a later one adds 10 and leaves the reason alone.
    if (Main::isGameOver) {
      sayLine(*c, "I got you too!", "我也抓住了");
      c->emotion += 10;
      c->goalPos = c->getEscapePos(1.5f);
    } else {
      sayLine(*c, "I got you!", "抓到了");
      c->emotion += 50;
      c->goalPos = c->getEscapePos(1);
      culprit->captureReason = c->captureReason;
    }
    c->goal = {};
    c->goalNo = -1;
    Main::isGameOver = true;
    culprit->GameOver0();
    co_await walkToTarget(c);
    c->personalSpace();
    // The walk takes time, so the player is looked up again before the pursuer turns and measures
    // the distance.
    if (presentEntry(culpritNo, "murderNo")) {
      c->LookAtNow(culpritNo);
      c->LookAtTarget(culpritNo);
      if (c->getDistance(culpritNo) < 2) setAnimBool(*c, "Crouch", true);
    }
    // The pursuer stays in gotoCapture, without a routine, until the reload.
    co_return;
  }

  // Leaving gotoCapture also ends a chase the culprit was running itself, as pursued() tests the
  // state.
  culprit->state = static_cast<int>(st::freetime);
  culprit->newGoal();
  sayLine(*culprit, "Sorry", "对不起");
  culprit->wait = true;
  culprit->murderNo = -1;
  culprit->isCrouch = true;
  setAnimBool(*culprit, "APPREHENDED", true);
  sayLine(*c, "I got you!", "抓到了");
  setAnimBool(*c, "Crouch", true);
  c->LookAtNow(culpritNo);
  const int count = static_cast<int>(Main::chcc.size());
  for (int i = 0; i < count; ++i) {
    Character* other = livingEntry(i, "roster");
    // Other pursuers of the same culprit are released. If number 7 is caught, a guard after 7 goes
    // free while one after 4 carries on.
    if (!other || other == c || !is(other->state, st::gotoCapture) || other->murderNo != culpritNo) continue;
    other->murderNo = -1;
    other->state = static_cast<int>(st::freetime);
    other->newGoal();
  }
  co_await eng::seconds(kHeldSeconds);
  // Undoes the wait, crouch and pose set at the arrest. If the culprit has gone during the hold,
  // the pursuer is still reset below.
  if (Character* held = presentEntry(culpritNo, "murderNo")) {
    held->wait = false;
    held->freeze = false;
    held->state = static_cast<int>(st::freetime);
    held->newGoal();
    held->isCrouch = false;
    setAnimBool(*held, "APPREHENDED", false);
  }
  c->showTalkText("");
  setAnimBool(*c, "Crouch", false);
  c->murderNo = -1;
  handOver(*c, st::freetime);
}

}  // namespace

// Runs the whole chase as one routine. Without a living culprit it hands over at once; otherwise
// it resets the posture and splits into fighters, who strike in a loop, and the rest, who take a
// stance, chase and arrest. Both branches test the culprit again after waiting, since the state or
// the roster can change meanwhile.
eng::Routine Character::stateGotoCapture() {
  // Holds back the first strike or shot, as the fight loop and guardShoots() both refuse while
  // timer4 is above zero.
  timer4 = 4;
  stackPoint = 0;
  if (!livingEntry(murderNo, "murderNo")) {
    murderNo = -1;
    handOver(*this, st::freetime);
    co_return;
  }
  isCrouch = false;
  isSitdown = false;
  setAnimBool(*this, "Crouch", false);
  setSeatedPoses(*this, false);
  LookAtTarget(murderNo);
  if (isKind(Kind::guard))
    sayLine(*this, "Stop!", "停下来");
  else
    showTalkText(Main::English ? "Stop right there." + getLname(murderNo) : "等等ー\n" + getLname(murderNo));

  // Students whose sex is not 1 take the arrest branch.
  const bool fights = isKind(Kind::badGirl) || isKind(Kind::badBoy) || (isKind(Kind::student) && sex == 1);
  if (fights) {
    wait = false;
    planToCulprit(*this);
    for (;;) {
      if (!pursued(*this)) {
        // The number is forgotten when the culprit is dead or gone; if just the state changed, it
        // is kept.
        if (murderNo >= 0 && !livingEntry(murderNo, "murderNo")) murderNo = -1;
        endPursuit(*this);
        co_return;
      }
      const float d = getDistance(murderNo);
      // Clearing the goal flags keeps the fighter following until it may strike. timer4 is not set
      // again in this loop, so later strikes are spaced by the waits below and the attack
      // animation.
      if (timer4 > 0 || d > kStrikeMetres || isAnime("Swing3") || isAnime("Swing") || isAnime("Kick")) {
        isGoal = false;
        isGoal2 = false;
        wait = false;
        speed = chaseSpeed(d);
        co_await eng::nextFrame();
        continue;
      }
      wait = true;
      LookAtNow(murderNo);
      // With an item in hand, a draw below 3500 from 0 to 9999 picks "Swing", about 35 times in
      // 100, and the rest "Swing3"; empty hands kick.
      if (holdItem)
        fireAnimTrigger(*this, eng::gameRandom().range(0, 9999) < 3500 ? "Swing" : "Swing3");
      else
        fireAnimTrigger(*this, "Kick");
      firstAttack = false;
      co_await eng::seconds(0.1);
      firstAttack = true;
      co_await eng::seconds(2);
      // A student strikes once and gives up; delinquents loop until pursued() fails.
      if (isKind(Kind::student)) {
        endPursuit(*this);
        co_return;
      }
      wait = false;
    }
  }

  // Arrest: a stance, then the chase.
  isGoal = true;
  if (eng::Animator* animator = animatorOf(*this)) animator->setFloat("speed", 0);
  personalSpace();
  co_await gameWait(3);
  if (!livingEntry(murderNo, "murderNo")) {
    showTalkText("");
    handOver(*this, st::freetime);
    co_return;
  }
  AngryFace();
  LookAtTarget(murderNo);
  LookAtNow(murderNo);
  planToCulprit(*this);

  // One turn walks until arrival, reach or loss of the culprit, then plans again, arrests or gives
  // up.
  for (;;) {
    while (!isGoal && !isGoal2) {
      // pursued() goes first, so the distance is measured to a living culprit.
      if (!pursued(*this) || getDistance(murderNo) < kArrestMetres) break;
      const float d = getDistance(murderNo);
      if (isKind(Kind::guard)) {
        // A guard runs until it is within shooting range, then slows down to fire on the way.
        speed = d > kShotMetres ? 4.0f : 1.5f;
        if (!guardShoots(*this)) {
          if (const int fallen = untendedGuardBody(*this); fallen >= 0) {
            co_await tendFallenGuard(this, fallen);
            // Tending replaced the goal with the body's position, so the way to the culprit must
            // be planned anew.
            planToCulprit(*this);
            continue;
          }
        }
      } else {
        speed = chaseSpeed(d);
      }
      co_await eng::nextFrame();
    }
    if (pursued(*this) && getDistance(murderNo) >= kArrestMetres) {
      // With isGoal2 alone set, a pursuer that fires no shot pauses before planning again, and the
      // culprit is checked once more afterwards.
      if (isGoal2 && !isGoal && !guardShoots(*this)) co_await gameWait(3);
      if (pursued(*this)) {
        planToCulprit(*this);
        continue;
      }
    }
    // At exactly 0.7 m the chase goes on; at 0.69 m the arrest begins.
    if (pursued(*this) && getDistance(murderNo) < kArrestMetres) {
      // The number is passed as a copy, so a change to murderNo during the hold does not change
      // who is let go.
      co_await arrestCulprit(this, murderNo);
      co_return;
    }
    showTalkText("");
    handOver(*this, st::freetime);
    co_return;
  }
}

void Character::SakuraFire() {
  Character* target = livingEntry(murderNo, "murderNo");
  if (isDead || !target || !eng::Engine::exists()) return;
  if (main) playSound(main->se2);
  // Without a gunfire object the shot starts 1.2 above the guard's own position.
  const eng::Vector3 muzzle =
      gunfire ? gunfire->transform().position() : transform().position() + eng::Vector3::up() * 1.2f;
  // Leads the target by its speed: at speed 3 the point lies 3 ahead of it. This sets the shot's
  // rotation, which PoliceBullet uses for the damage direction and the puff, while the flight
  // follows fw towards the hip.
  const eng::Vector3 aim = target->transform().position() + target->transform().forward() * target->speed;
  const eng::Vector3 hip = target->playerHipmaster ? target->playerHipmaster->transform().position()
                                                   : target->transform().position() + eng::Vector3::up();
  eng::SceneObject* shot = instantiateNamed("PoliceBullet", muzzle, eng::Quaternion::lookRotation(aim - muzzle));
  if (!shot) return;
  if (auto* bullet = shot->getComponent<PoliceBullet>()) {
    // Normalized because flyStraight() multiplies it by the speed in metres per second.
    bullet->fw = (hip - muzzle).normalized();
    bullet->owner = no;
  }
  if (!ps3.empty())
    if (eng::SceneObject* flash = eng::currentScene().instantiate(ps3, muzzle, eng::Quaternion::identity()))
      eng::currentScene().destroy(flash, 0.5f);
}

// Sends the living guards after roster number 2. Those already in gotoCapture keep their present
// culprit.
void Main::setSakuraAttack() {
  const int count = static_cast<int>(chcc.size());
  for (int i = 0; i < count; ++i) {
    Character* c = livingEntry(i, "roster");
    if (!c || !c->isKind(Kind::guard) || is(c->state, st::gotoCapture)) continue;
    c->murderNo = 2;
    c->state = static_cast<int>(st::gotoCapture);
    c->goal = {};
    c->goalNo = 2;
    c->newGoal();
    sayLine(*c, "We attack the target", "目标攻击中");
  }
}

}  // namespace game
