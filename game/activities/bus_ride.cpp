// Outings to the beach go by bus. These routines bring a character to the
// stop on the town side or by the beach and leave it waiting there, and keep
// a rider strolling about the bus floor; the bus itself boards waiters and
// lets riders off at its stations.
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"

namespace game {

namespace {

using st = Character::st;

constexpr std::size_t kBusStop1 = 29;
constexpr std::size_t kBusStop2 = 30;
constexpr float kStrollAcross = 2;
constexpr float kStrollAlong = 3;

// The walk to a stop's way point and the wait there; a missing way point
// leaves the character waiting where it stands.
eng::Routine walkToBusStop(Character* c, std::size_t stop) {
  sayLine(*c, "I'll go to\nbus stop.", "去公交车站");
  c->speed = eng::gameRandom().range(2.0f, 3.0f);
  eng::SceneObject* wayPointObject = wayPoint(c, stop);
  if (!wayPointObject) co_return;
  const eng::ObjectRef spot = wayPointObject;
  eng::Routine walk = c->gotoPosBias(spot->transform().position());
  co_await walk;
  if (spot) c->transform().setRotation(spot->transform().rotation());
  c->personalSpace();
}

bool onTheFloor(const Character& c, const eng::Vector3& local) {
  return std::abs(local.x) <= c.rideRangeX && std::abs(local.z) <= c.rideRangeZ;
}

// The rider's local position kept inside the floor rectangle, at floor height.
void keepOnTheFloor(Character& c) {
  eng::Vector3 local = c.transform().localPosition();
  local.x = std::fmax(-c.rideRangeX, std::fmin(c.rideRangeX, local.x));
  local.z = std::fmax(-c.rideRangeZ, std::fmin(c.rideRangeZ, local.z));
  local.y = c.rideFloorY;
  c.transform().setLocalPosition(local);
}

void standOnTheFloor(Character& c) {
  eng::Vector3 local = c.transform().localPosition();
  local.y = c.rideFloorY;
  c.transform().setLocalPosition(local);
}

}  // namespace

eng::Routine Character::stateBusstop1() {
  eng::Routine toStop = walkToBusStop(this, kBusStop1);
  co_await toStop;
  sayLine(*this, "I'll go to\nsea.", "去海边");
}

eng::Routine Character::stateBusstop2() {
  eng::Routine toStop = walkToBusStop(this, kBusStop2);
  co_await toStop;
  showTalkText("");
}

eng::Routine Character::stateMobile() {
  // Only a rider strolls on a floor: anyone else in this state (a loaded
  // slot, a state set by hand) would be pinned to a rectangle around the
  // world's origin.
  if (!isBus || !transform().parent()) {
    std::string line = "#";
    line += std::to_string(no);
    line += " mobile without a bus";
    eng::logWarning(line);
    handOver(*this, st::freetime);
    co_return;
  }
  goalPos = {0, rideFloorY, 0};
  standOnTheFloor(*this);
  for (;;) {
    speed = eng::gameRandom().range(0.4f, 0.6f);
    keepOnTheFloor(*this);
    co_await eng::frames(2);
    for (;;) {
      eng::Vector3 target = transform().localPosition() +
                            eng::Vector3{eng::gameRandom().range(-kStrollAcross, kStrollAcross), 0,
                                         eng::gameRandom().range(-kStrollAlong, kStrollAlong)};
      if (onTheFloor(*this, target)) {
        goalPos = {target.x, rideFloorY, target.z};
        break;
      }
      co_await eng::nextFrame();
    }
    isGoal = false;
    isGoal2 = false;
    while (!isGoal && !isGoal2) {
      standOnTheFloor(*this);
      co_await eng::nextFrame();
    }
    keepOnTheFloor(*this);
    const float rest = eng::gameRandom().range(5.0f, 10.0f);
    co_await gameWait(rest);
  }
}

}  // namespace game
