// The phone's group commands (follow me, come here, bye), the crowd that
// gathers round a remarkable deed, and the two activities they start:
// following a leader (state FollowMe) and standing by a caller (state Call).
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/app/engine.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/day_phase_roster.h"
#include "game/manager/main.h"
#include "game/social/onlookers.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kCommandMetres = 6;
constexpr float kCrowdSight = 13;
constexpr float kCloseToLeader = 2;
constexpr float kCallsForWait = 8;
constexpr double kWalkCheckSeconds = 0.2;
constexpr double kStandCheckSeconds = 0.3;

// Whom a command reaches.
bool movable(const Character& c, const Character& issuer) {
  return c.no != issuer.no && canTakeNotice(c) && !carriedByPlayer(c);
}

void clearSitting(Character& c) {
  if (eng::Animator* animator = animatorOf(c)) {
    animator->setBool("SitDown", false);
    animator->setBool("SitDown2", false);
  }
}

// The walking pace of a follower by how far behind it is; twice as fast riding.
float followingSpeed(float metres, bool riding) {
  float pace = 1.5f;
  if (metres > 20)
    pace = 4;
  else if (metres > 10)
    pace = 3;
  else if (metres > 5)
    pace = 2;
  return riding ? 2 * pace : pace;
}

}  // namespace

void Character::sendFollowMe() {
  showTalkText(Main::English ? "Follow me" : "跟我来");
  forEachCharacter([this](Character& c, int) {
    if (!movable(c, *this) || inState(c, st::FollowMe) || inState(c, st::Call)) return;
    if (getDistance(c.no) > kCommandMetres) return;
    c.goal = {};
    c.state = static_cast<int>(st::FollowMe);
    c.goalNo = no;
    c.newGoal();
  });
}

void Character::sendCall() {
  showTalkText(Main::English ? "Camera" : "拍照");
  forEachCharacter([this](Character& c, int) {
    if (!movable(c, *this) || inState(c, st::FollowMe) || inState(c, st::Call)) return;
    if (getDistance(c.no) > kCommandMetres) return;
    comeOver(c, *this);
  });
}

void Character::sendByeBye() {
  showTalkText("Bye Bye");
  forEachCharacter([this](Character& c, int) {
    if (!movable(c, *this)) return;
    const bool followsPlayer = inState(c, st::FollowMe) && c.goalNo == playerNo;
    if (!inState(c, st::Call) && !followsPlayer) return;
    c.state = static_cast<int>(st::freetime);
    c.newGoal();
  });
}

void Character::wow(bool flag) {
  forEachCharacter([this, flag](Character& c, int) {
    if (c.no == no || !canTakeNotice(c) || isTeacher(c.type) || !c.lookable(no, kCrowdSight)) return;
    c.LookAtNow(no);
    if (flag && c.lover == no)
      c.showTalkText(Main::English ? "drop dead!" : "开什么玩笑");
    else
      c.showTalkText(Main::English ? "wow" : "哇喔");
    if (!carriedByPlayer(c)) comeOver(c, *this);
  });
}

eng::Routine Character::stateFollowMe() {
  // The countdown is the routine's own (the driver counts the character's
  // `timer` down every frame). Each check takes one frame's time off it, not
  // the time between checks, so following lasts well beyond it.
  float countdown = eng::gameRandom().range(30.0f, 60.0f);
  showTalkText("OK");
  clearSitting(*this);
  LookAtTarget(goalNo);
  goal = {};
  calcPath();
  isGoal = isGoal2 = false;
  if (isDead) co_return;
  for (;;) {
    while (wait) co_await eng::nextFrame();
    // Walking after the leader.
    while (!isGoal && !isGoal2 && goalNo >= 0 && countdown > 0) {
      if (const Character* leader = Main::rosterCharacter(goalNo)) isCrouch = leader->isCrouch;
      countdown -= eng::engineTime().deltaTime;
      if (countdown <= 0) break;
      co_await eng::seconds(kWalkCheckSeconds);
      if (inState(*this, st::FollowMe)) speed = followingSpeed(getDistance(goalNo), isMobile);
    }
    // Standing by the leader.
    while (isCommunicate) co_await eng::nextFrame();
    if (goalNo < 0 || !inState(*this, st::FollowMe)) break;
    showTalkText("");
    if (eng::Animator* animator = animatorOf(*this)) animator->setFloat("speed", 0);
    LookAtNow(goalNo);
    while (getDistance(goalNo) <= kCloseToLeader && countdown > 0) {
      if (const Character* leader = Main::rosterCharacter(goalNo)) isCrouch = leader->isCrouch;
      countdown -= eng::engineTime().deltaTime;
      if (countdown <= 0) break;
      co_await eng::seconds(kStandCheckSeconds);
      if (!inState(*this, st::FollowMe)) break;
    }
    // Catching up.
    while (isCommunicate) co_await eng::nextFrame();
    if (goalNo < 0 || countdown <= 0 || !inState(*this, st::FollowMe)) break;
    LookAtNow(goalNo);
    co_await eng::nextFrame();
    goal = {};
    calcPath();
    isGoal = isGoal2 = false;
    LookAtTarget(goalNo);
    if (getDistance(goalNo) > kCallsForWait) showTalkText(Main::English ? "please\nwait" : "等一下呀");
    if (isDead) co_return;
  }
  state = static_cast<int>(st::freetime);
  newGoalTanomu = true;
}

eng::Routine Character::stateCall() {
  float countdown = eng::gameRandom().range(10.0f, 30.0f);
  LookAtNow(reportNo);
  clearSitting(*this);
  isGoal = isGoal2 = false;
  while (!isGoal && !isGoal2) co_await eng::seconds(kWalkCheckSeconds);
  for (;;) {
    LookAtNow(reportNo);
    // After the player's arrest or death the called stay facing the player.
    if (!Main::isGameOver) {
      countdown -= eng::engineTime().deltaTime;
      if (countdown <= 0) break;
    }
    co_await eng::nextFrame();
  }
  state = static_cast<int>(st::freetime);
  newGoalTanomu = true;
}

}  // namespace game
