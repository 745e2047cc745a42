// The girls' toilet: a girl with a full bladder walks to the toilet room,
// waits for one of its two stalls (the first is always tried first), sits in
// it, feels better, steps back into the room and returns to free time. The
// stall stays hers until she is out of this errand and 1.5 m from it (the
// slow tick gives it back). A bladder emptied some other way on the way
// sends her back to free time.
#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kFullBladder = 80;
constexpr float kEmotionRelief = 10;

bool stallFree(int& holder) { return liveHolder(holder) < 0; }

// The stall claimed for `c` in this frame, or false while both are taken.
bool claimStall(Character& c, eng::ObjectRef* spot) {
  if (stallFree(Main::Toilet01)) {
    Main::Toilet01 = c.no;
    *spot = Main::Toilet01Pos;
    return true;
  }
  if (stallFree(Main::Toilet02)) {
    Main::Toilet02 = c.no;
    *spot = Main::Toilet02Pos;
    return true;
  }
  return false;
}

// A stall without its spot in the scene is given back at once: nobody
// could reach it, and the slow tick frees a stall only by its spot.
void releaseStall(const Character& c) {
  for (int* holder : {&Main::Toilet01, &Main::Toilet02})
    if (*holder == c.no) *holder = -1;
}

void sitInStall(Character& c, const eng::SceneObject& stall) {
  c.showTalkText("");
  if (eng::Animator* animator = animatorOf(c)) animator->setFloat("speed", 0);
  c.transform().setPositionAndRotation(stall.transform().position(), stall.transform().rotation());
  setAnimBool(c, "SitDown", true);
  c.isSitdown = true;
}

void relieved(Character& c) {
  emptyBladder(c);
  setSeatedPoses(c, false);
  sayLine(c, "I feel so much better", "我感觉好多了");
  c.emotion += kEmotionRelief;
}

}  // namespace

eng::Routine Character::stateGotoToilet() {
  if (urine < kFullBladder) {
    handOver(*this, st::freetime);
    co_return;
  }
  // The dispatcher has planned the walk to the toilet room already.
  const float settle = eng::gameRandom().range(2.0f, 3.0f);
  co_await gameWait(settle);
  setSeatedPoses(*this, false);
  isGoal = false;
  isGoal2 = false;
  const eng::ObjectRef room = toilet03;
  if (!room) logNotFound("School/Toilet/Toilet03");
  while (room && !isGoal) {
    if (urine < kFullBladder) {
      handOver(*this, st::freetime);
      co_return;
    }
    co_await eng::nextFrame();
  }
  personalSpace();
  if (liveHolder(Main::Toilet01) >= 0 && liveHolder(Main::Toilet02) >= 0) sayLine(*this, "hurry up", "快出去!");

  eng::ObjectRef stall;
  while (!claimStall(*this, &stall)) {
    if (urine < kFullBladder) {
      handOver(*this, st::freetime);
      co_return;
    }
    co_await eng::nextFrame();
  }
  if (stall) {
    goal = stall;
    goalBias = eng::Vector3::zero();
    startWalk(this);
    while (!isGoal) co_await eng::nextFrame();
    if (urine < kFullBladder) {
      handOver(*this, st::freetime);
      co_return;
    }
    if (stall) sitInStall(*this, *stall);
  } else {
    logNotFound(Main::Toilet01 == no ? "/School/Toilet/Toilet01" : "/School/Toilet/Toilet02");
    releaseStall(*this);
  }
  const float sitting = eng::gameRandom().range(6.0f, 12.0f);
  co_await gameWait(sitting);
  relieved(*this);

  if (room) {
    goal = room;
    startWalk(this);
    while (!isGoal) co_await eng::nextFrame();
    if (room) transform().setRotation(room->transform().rotation());
    const float aside = eng::gameRandom().range(-0.1f, 0.1f);
    transform().setPosition(transform().position() + transform().right() * aside);
    personalSpace();
  }
  const float rest = eng::gameRandom().range(3.0f, 4.0f);
  co_await gameWait(rest);
  handOver(*this, st::freetime);
}

}  // namespace game
