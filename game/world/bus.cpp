/*
 * Drives a vehicle round a closed loop of points and moves characters between the world and its
 * floor. onStart sets bound_ only when the manager and the loop are found, and without it onFrame
 * and onTriggerEnter do nothing. onFrame either counts greenTimer down or steers and moves, and
 * stopFlag holds the vehicle still meanwhile. rideNPC goes by each character's isBus, state and
 * nextState to choose who leaves and who boards; getOff and takeAboard change isBus and the parent
 * link together, and the two must stay in step.
 */
#include "game/world/bus.h"

#include <algorithm>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/body_roots.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/world/way_points.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kTopSpeed = 6;
constexpr float kCrawlSpeed = 2;
constexpr float kSpeedChange = 5;   // m/s per second
constexpr float kSlowReach = 4;
constexpr float kArrivalReach = 0.5f;
constexpr float kTurnRate = 3;      // of the blend toward the way point, per second
// Multiplies speed in the move, so a speed of 6 covers 9 m in a second.
constexpr float kPace = 1.5f;
constexpr float kNeedToLeave = 75;
constexpr float kTownSideZ = 0;
constexpr float kBeachSideZ = -160;
constexpr int kStation1 = 1;
constexpr int kStation2 = 3;

bool is(int state, st s) { return state == static_cast<int>(s); }

// Off the bus where it stands, into `state`.
void getOff(Character& c, int state) {
  c.isBus = false;
  c.transform().setParent(nullptr);
  c.state = state;
  // Called last, so that it runs with the new state set and the parent link already cut.
  c.newGoal();
}

}  // namespace

void bus::fields(eng::FieldVisitor& v) {
  v("way", way);
  v("index", index);
  v("speed", speed);
  v("stopFlag", stopFlag);
  v("greenTimer", greenTimer);
  v("main", main);
}

bool bus::wayReady() const {
  const std::string fault = wayPointFault("bus", "way", way, kMinWayPoints, false);
  if (!fault.empty()) eng::logWarning(fault);
  return fault.empty();
}

eng::SceneObject* bus::wayPoint(int i) const {
  // The loop is checked only at the start, so a point may be gone later; callers have to handle
  // nullptr.
  if (i < 0 || i >= static_cast<int>(way.size())) return nullptr;
  return way[static_cast<std::size_t>(i)].get();
}

void bus::onStart() {
  eng::SceneObject* manager = gameObject().scene().find("/Main");
  main = manager ? manager->getComponent<Main>() : nullptr;
  if (!main) return;
  stopFlag = false;
  greenTimer = 0;
  if (!wayReady()) return;
  // With index at 0 the first frame finds a distance of 0 and goes straight on to point 1.
  transform().setPosition(way[0]->transform().position());
  bound_ = true;
}

void bus::onFrame() {
  if (!bound_) return;
  const float dt = eng::engineTime().deltaTime;
  eng::Transform& self = transform();
  if (greenTimer > 0) {
    greenTimer -= dt;
  } else {
    // index moved on at arrival, so a bus leaving station 1 already has index 2; hence the + 1.
    if (stopFlag && (index == kStation1 + 1 || index == kStation2 + 1)) rideNPC();
    stopFlag = false;
    eng::SceneObject* target = wayPoint(index);
    if (!target) return;
    const float d = eng::Vector3::distance(self.position(), target->transform().position());
    // The lower limit also lifts a standing bus to 2 at once when the point is near, so it cannot
    // stall short of it.
    if (d < kSlowReach)
      speed = std::clamp(speed - kSpeedChange * dt, kCrawlSpeed, kTopSpeed);
    else
      speed = std::min(speed + kSpeedChange * dt, kTopSpeed);
    if (d < kArrivalReach) {
      if (index == kStation1 || index == kStation2) {
        rideNPC();
        greenTimer = kStationSeconds;
        speed = 0;
        stopFlag = true;
      }
      index = (index + 1) % static_cast<int>(way.size());
    }
  }
  if (stopFlag) return;
  // Looked up again because index may have just advanced.
  eng::SceneObject* target = wayPoint(index);
  if (!target) return;
  const eng::Vector3 toTarget = target->transform().position() - self.position();
  // On the way point itself there is no way to face: hold still a frame.
  if (toTarget.normalized() == eng::Vector3::zero()) return;
  const eng::Quaternion facing = eng::Quaternion::lookRotation(toTarget);
  const eng::Quaternion turned = eng::Quaternion::lerp(self.rotation(), facing, dt * kTurnRate);
  // Only the yaw is blended: pitch is taken from the target at once and roll is held at 0. At 0.02
  // s a frame the blend covers 6 % of the turn.
  self.setRotation(eng::Quaternion::euler(facing.eulerAngles().x, turned.eulerAngles().y, 0));
  self.setPosition(self.position() + self.forward() * (dt * speed * kPace));
}

void bus::onTriggerEnter(eng::Collider& other) {
  if (!bound_) return;
  eng::SceneObject& root = other.gameObject().transform().root().gameObject();
  if (!isBodyRoot(root.name())) return;
  const Character* body = root.getComponent<Character>();
  if (!body || body->isBus) return;
  speed = 0;
  stopFlag = true;
  // Set, not added: each new contact starts the 2 s afresh.
  greenTimer = kHeldSeconds;
}

void bus::rideNPC() {
  eng::Transform& self = transform();
  for (int i = 0; i < static_cast<int>(Main::ch.size()); ++i) {
    Character* c = Main::rosterCharacter(i);
    // Relies on the order of CharacterType: zombie and every kind after it are skipped.
    if (!c || c->type >= static_cast<int>(CharacterType::zombie) || c->isDead || c->sleep || c->isRocked ||
        c->freeze)
      continue;
    if (i == c->playerNo && !Main::Auto) continue;
    const float z = c->transform().position().z;
    // Tested before the destination, so a pressing need takes even a beach-bound rider off on the
    // town side.
    if (c->isBus && (c->hungry > kNeedToLeave || c->urine > kNeedToLeave) && z > kTownSideZ) {
      getOff(*c, static_cast<int>(st::freetime));
      continue;
    }
    if (is(c->state, st::mobile) && c->isBus) {
      if (c->nextState == static_cast<int>(st::sea)) {
        if (z < kBeachSideZ) getOff(*c, c->nextState);
      } else if (c->nextState != -1 && z > kTownSideZ) {
        getOff(*c, c->nextState);
      }
      continue;
    }
    // Read before state is overwritten below, since the destination depends on which stop it was.
    const bool fromStop1 = is(c->state, st::busStop1);
    if ((!fromStop1 && !is(c->state, st::busStop2)) || c->isBus ||
        eng::Vector3::distance(c->transform().position(), self.position()) >= kBoardingReach)
      continue;
    takeAboard(*c, self);
    c->state = static_cast<int>(st::mobile);
    if (fromStop1) c->nextState = static_cast<int>(st::sea);
    c->newGoal();
  }
}

void bus::takeAboard(Character& rider, eng::Transform& floor) {
  eng::Random& random = eng::gameRandom();
  rider.showTalkText("");
  rider.isBus = true;
  rider.transform().setParent(&floor);
  const float x = random.range(-kRideRangeX, kRideRangeX);
  const float along = random.range(-kRideRangeZ, kRideRangeZ);
  // The parent has to be set first, because these coordinates are relative to the floor.
  rider.transform().setLocalPosition({x, kRideFloorY, along});
  rider.rideRangeX = kRideRangeX;
  rider.rideRangeZ = kRideRangeZ;
  rider.rideFloorY = kRideFloorY;
}

}  // namespace game
