// The zombies' hunt. A zombie (state 22) picks the nearest visible person
// within 15 m, chases it at a speed that grows with the day, bites it once
// within half a metre and rests; it drops a prey it has not caught in about
// 12 s, follows its master (the zombie player's "Follow me") when it has no
// prey, and wanders otherwise. The zombie girl (state 36) does the same at
// fixed speeds, choosing again every 0.4 s and pausing at random.
//
// The zombie's waits are plain seconds; only the zombie girl's two random
// pauses follow the game speed. The bite runs as a nested step of the hunt,
// so stopping the zombie's routines stops the bite with it.
#include "game/combat/zombie_hunt.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr int kZombieKind = static_cast<int>(CharacterType::zombie);
constexpr float kSightMetres = 15;
constexpr float kBiteMetres = 0.5f;
constexpr float kMasterNearMetres = 2;
constexpr float kWanderMetres = 10;
constexpr float kTick = 0.2f;
constexpr float kSearchCountdown = 6;
constexpr float kCountdownStep = 0.1f;
constexpr float kGirlEvaluation = 0.4f;
constexpr float kGirlBase = 0.8f;
constexpr float kGirlChase = kGirlBase * 2.8f;
constexpr float kGirlToMaster = kGirlBase * 2.5f;
constexpr float kGirlWander = kGirlBase * 1.5f;
constexpr float kGirlFirstWander = kGirlBase * 1.1f;

// The character at `no`, or nullptr for none, a number outside the roster or
// an empty entry (logged once by the roster look-up).
Character* at(int no) { return no >= 0 ? rosterCharacter(no) : nullptr; }

// The nearest visible living person that `z` may hunt, -1 none: never a
// guard, a maid, someone frozen in ice or turned to stone, its own master,
// nor anyone out of sight or beyond 15 m.
int eligiblePrey(Character& z) {
  const int candidate = z.GetNearestHuman();
  const Character* c = at(candidate);
  if (!c || c->isDead || c->isKind(CharacterType::guard) || c->isKind(CharacterType::maid) || c->isIced ||
      c->isRocked)
    return -1;
  if (candidate == z.zomMaster || !z.lookable(candidate, kSightMetres)) return -1;
  return candidate;
}

// The chase speed: 0.6..0.8 times the day's factor, a tenth more for a
// converted member of clubs 1 and 2.
float chaseSpeed(const Character& z, float dayFactor) {
  float s = eng::gameRandom().range(0.6f, 0.8f) * dayFactor;
  if (z.isKind(CharacterType::zombieHuman) && (z.clubNo == 1 || z.clubNo == 2)) s *= 1.1f;
  return s;
}

void playCry(Character& z) {
  if (z.main) z.playSound(z.main->se21);
}

// The cry of a zombie that picks a prey; the plain wave zombie is silent.
void sayCry(Character& z) {
  if (z.type > kZombieKind) z.showTalkText(Main::English ? "Uuuuunnnngg" : "喂!");
}

void clearBalloon(Character& z) { z.showTalkText(std::string()); }

// Heads for `no2` along a fresh path; true when the path has corners.
bool planTo(Character& z, int no2) {
  z.goal = {};
  z.goalNo = no2;
  z.calcPath();
  return !z.path.empty();
}

void planWander(Character& z) {
  z.goal = {};
  z.goalNo = -1;
  z.goalPos = z.getZombieNextPos(kWanderMetres);
  z.calcPath();
}

void walkOn(Character& z) {
  z.isGoal = false;
  z.isGoal2 = false;
}

// Off to a random point about 10 m away at `walkSpeed`.
void wander(Character& z, float walkSpeed) {
  z.speed = walkSpeed;
  planWander(z);
  walkOn(z);
}

// A master that exists and that the zombie is not already heading for.
bool masterToJoin(Character& z) { return at(z.zomMaster) && z.goalNo != z.zomMaster; }

// A prey whose roster entry went away counts as none: true when it was dropped.
bool dropVanishedPrey(int& prey) {
  if (prey < 0 || at(prey)) return false;
  static bool logged = false;
  if (!logged) eng::logMessage("zombie prey " + std::to_string(prey) + " left the roster: dropped");
  logged = true;
  prey = -1;
  return true;
}

}  // namespace

float zombieDayFactor(int day) {
  if (day <= 1) return 1.0f;
  if (day <= 3) return 1.1f;
  if (day <= 5) return 1.2f;
  if (day <= 7) return 1.3f;
  if (day <= 9) return 1.5f;
  if (day <= 11) return 1.7f;
  return 1.9f;
}

eng::Routine Character::stateZombie() {
  isGoal = true;
  speed = 0;
  co_await eng::seconds(4);

  const float f = zombieDayFactor(main ? main->day : 0);
  int prey = eligiblePrey(*this);
  if (prey >= 0) {
    sayCry(*this);
    playCry(*this);
    LookAtTarget(prey);
    goal = {};
    goalNo = prey;
    speed = chaseSpeed(*this, f);
  } else {
    clearBalloon(*this);
    goalNo = -1;
    goal = {};
    goalPos = getZombieNextPos(kWanderMetres);
    speed = 0.5f * f;
  }
  calcPath();
  if (length == 0) {
    clearBalloon(*this);
    speed = 0.5f * f;
    planWander(*this);
  }
  walkOn(*this);
  float countdown = kSearchCountdown;
  co_await eng::seconds(kTick);

  bool bitten = false;
  for (;;) {
    if (isGoal || bitten) {
      // The rest, after arriving or after a bite.
      bitten = false;
      personalSpace();
      clearBalloon(*this);
      speed = 0;
      co_await eng::seconds(4);
      prey = eligiblePrey(*this);
      if (prey >= 0) {
        sayCry(*this);
        speed = chaseSpeed(*this, f);
        playCry(*this);
        // A prey without a usable path stays recorded.
        if (planTo(*this, prey))
          walkOn(*this);
        else
          wander(*this, 0.5f * f);
      } else if (!masterToJoin(*this)) {
        wander(*this, 0.5f * f);
      } else if (getDistance(zomMaster) >= kMasterNearMetres) {
        if (planTo(*this, zomMaster)) {
          speed = 2.5f * f;
          walkOn(*this);
        } else {
          wander(*this, 0.5f * f);
        }
      }
      co_await eng::seconds(kTick);
      continue;
    }

    co_await eng::seconds(kTick);
    const bool vanished = dropVanishedPrey(prey);
    const Character* p = at(prey);
    if (p && isHumanKind(p->type) && getDistance(prey) < kBiteMetres) {
      eng::Routine bite = ZombieAttack(prey);
      co_await bite;
      bitten = true;
      continue;
    }
    if (prey < 0 && at(zomMaster) && getDistance(zomMaster) < kMasterNearMetres) {
      isGoal = true;
      continue;
    }
    countdown -= kCountdownStep;
    const bool preyLost = vanished || (p && (!isHumanKind(p->type) || p->isDead));
    if (countdown > 0 && !preyLost) continue;

    countdown = kSearchCountdown;
    const int candidate = eligiblePrey(*this);
    if (candidate >= 0 && candidate != prey) {
      prey = candidate;
      LookAtTarget(prey);
      speed = 0;
      co_await eng::seconds(2);
      sayCry(*this);
      speed = chaseSpeed(*this, f);
      playCry(*this);
      if (planTo(*this, prey)) {
        walkOn(*this);
        continue;
      }
    } else if (masterToJoin(*this) && planTo(*this, zomMaster)) {
      speed = 1.0f * f;
      walkOn(*this);
      continue;
    } else {
      if (type > kZombieKind) clearBalloon(*this);
    }
    prey = -1;
    wander(*this, 0.5f * f);
  }
}

eng::Routine Character::stateZombie2() {
  int prey = -1;
  float timer0 = kGirlEvaluation;
  wander(*this, kGirlFirstWander);
  co_await eng::nextFrame();

  for (;;) {
    timer0 -= eng::engineTime().deltaTime;
    if (timer0 <= 0) {
      timer0 = kGirlEvaluation;
      dropVanishedPrey(prey);
      const Character* p = at(prey);
      if (p && isHumanKind(p->type) && getDistance(prey) < kBiteMetres) {
        isGoal = true;
        eng::Routine bite = ZombieAttack(prey);
        co_await bite;
        prey = -1;
        speed = 0;
        isGoal = true;
      }
      const int candidate = eligiblePrey(*this);
      if (candidate >= 0 && candidate != prey) {
        speed = 0;
        const float pause = eng::gameRandom().range(0.5f, 2.0f) / Main::speed4;
        co_await eng::seconds(pause);
        prey = candidate;
        planTo(*this, prey);
        walkOn(*this);
        speed = kGirlChase;
        playCry(*this);
      } else if (candidate < 0 && prey < 0 && at(zomMaster) && getDistance(zomMaster) < kMasterNearMetres) {
        isGoal = true;
        co_await eng::nextFrame();
        continue;
      }
    }

    if (isGoal || isGoal2) {
      dropVanishedPrey(prey);
      if (prey < 0) {
        personalSpace();
        speed = 0;
        const float pause = eng::gameRandom().range(1.0f, 4.0f) / Main::speed4;
        co_await eng::seconds(pause);
        bool joining = false;
        if (masterToJoin(*this)) {
          joining = getDistance(zomMaster) < kMasterNearMetres;
          if (!joining && planTo(*this, zomMaster)) {
            speed = kGirlToMaster;
            walkOn(*this);
            joining = true;
          }
        }
        if (!joining) wander(*this, kGirlWander);
      } else {
        planTo(*this, prey);
        walkOn(*this);
        speed = kGirlChase;
      }
    }
    co_await eng::nextFrame();
  }
}

}  // namespace game
