// State attack: guards, armed characters and the maid fight the zombies
// within 16 m. They keep 5 m away, close in from 9 m, and in between the
// guards and the armed shoot while the maid cures the converted she sees.
// With no zombie left they go back to free time.
#include "engine/core/random.h"
#include "engine/routine/routine.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

using Kind = CharacterType;

constexpr float kReach = 16;
constexpr float kKeepAway = 5;
constexpr float kShootFrom = 9;
constexpr float kMaidSight = 12;
constexpr float kEscapeRadius = 6;
constexpr float kBackOffSpeed = 3.5f;
constexpr float kCloseInSpeed = 2;
constexpr float kLoopSeconds = 0.3f;   // unscaled
constexpr float kCheckSeconds = 0.1f;  // unscaled
constexpr int kZombieKinds = 50;
constexpr int kWaveKing = 54;  // its cure does not take
constexpr int kPlayer = 2;

// Zombies of kind 50 and up; the maid goes only for the converted and the
// wave king (kinds above 50).
bool isFoe(const Character& fighter, const Character& other) {
  return fighter.isKind(Kind::maid) ? other.type > kZombieKinds : other.type >= kZombieKinds;
}

int nearestFoe(Character& c) {
  int nearest = -1;
  float best = 999;
  const int count = static_cast<int>(Main::chcc.size());
  for (int i = 0; i < count; ++i) {
    Character* other = Main::rosterCharacter(i);
    if (!other || other == &c || other->isDead || other->isExit || !isFoe(c, *other)) continue;
    const float d = c.getDistance(i);
    if (d < kReach && d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

float cooldown() { return eng::gameRandom().range(2.5f, 5.0f); }

}  // namespace

eng::Routine Character::stateAttack() {
  isCrouch = false;
  isSitdown = false;
  setAnimBool(*this, "Crouch", false);
  setSeatedPoses(*this, false);
  int walkedTo = -1;
  while (true) {
    targetNo = nearestFoe(*this);
    Character* target = Main::rosterCharacter(targetNo);
    if (!target) {
      handOver(*this, st::freetime);
      co_return;
    }
    const float d = getDistance(targetNo);
    if (d < kKeepAway && !(isKind(Kind::maid) && targetNo == kPlayer)) {
      freeze = false;
      speed = kBackOffSpeed;
      goal = {};
      goalNo = -1;
      goalPos = getEscapePos(kEscapeRadius);
      startWalk(this);
      do co_await eng::seconds(kCheckSeconds);
      while (!isGoal && !isGoal2);
      continue;
    }
    freeze = false;
    if (d < kShootFrom) {
      if (type <= static_cast<int>(Kind::hairdresser) && reload <= 0 && lover != kPlayer) {
        sayLine(*this, "NO BULLET!\nI can't reload", "没有子弹!");
      } else if (isKind(Kind::guard) && timer4 < 0) {
        LookAtNow(targetNo);
        timer4 = cooldown();
        NPCfire(targetNo);
      } else {
        if (isKind(Kind::maid) && timer4 < 0 && target->type > kZombieKinds && target->type != kWaveKing &&
            lookable(targetNo, kMaidSight)) {
          LookAtNow(targetNo);
          timer4 = cooldown();
          co_await stateHeartAttack2(targetNo);
        }
        if (type < kZombieKinds && isAimWeapon() && timer4 < 0) {
          LookAtNow(targetNo);
          timer4 = cooldown();
          NPCfire(targetNo);
        }
      }
    } else if (targetNo != walkedTo) {
      goal = {};
      goalNo = targetNo;
      startWalk(this);
      speed = kCloseInSpeed;
      walkedTo = targetNo;
    }
    co_await eng::seconds(kLoopSeconds);
  }
}

}  // namespace game
