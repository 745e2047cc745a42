// The walk step: a character follows its planned corners itself, a fixed
// step per frame, and raises the arrival flags its routine waits for. Also
// the separation step and the per-frame animation cache.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

// kArrivedMetres ends a walk at goalPos or a pursuit at its target; kCornerMetres, smaller, moves
// the walk on to the next corner.
constexpr float kArrivedMetres = 0.4f;
constexpr float kCornerMetres = 0.3f;
constexpr float kSameLevelMetres = 1.5f;
// A followed goal may drift this far from the planned end before the path is planned again.
constexpr float kGoalMovedMetres = 1.0f;

// Gestures and seats the character finishes (or stands up from) before it walks.
constexpr std::array<std::string_view, 9> kHoldingStates = {"SitDown", "SitDown2", "Greet",  "Greet2", "Surprised",
                                                            "Joy",     "damage",   "Sad",    "Fire"};
constexpr std::array<std::string_view, 4> kHoldingTransitions = {"SitDown -> idle", "SitDown2 -> idle",
                                                                 "SitDown -> Walk", "SitDown -> Run"};
// Poses the character drops at once when it has to walk.
constexpr std::array<std::string_view, 19> kDroppedPoses = {
    "Seiza",    "Sleep2",   "Peace",       "UsaPeace", "Pose2",  "Pose3",  "Pose4",
    "Pose5",    "Pose6",    "Pose7",       "JankenGu", "JankenPa", "JankenChoki", "Dance",
    "Dance2",   "Dance3",   "Dance4",      "Dance5",   "Hug"};
// Animator parameters set on every step of a walk.
const eng::AnimParameterKey kSpeed{"speed"};
const eng::AnimParameterKey kCrouch{"Crouch"};
const eng::AnimParameterKey kSitDown{"SitDown"};
const eng::AnimParameterKey kSitDown2{"SitDown2"};
const std::array<eng::AnimParameterKey, 9> kClearedPoseBools = {
    eng::AnimParameterKey{"Piano"},  eng::AnimParameterKey{"BlackBoard"}, eng::AnimParameterKey{"Sleep"},
    eng::AnimParameterKey{"SitDown"}, eng::AnimParameterKey{"SitDown2"},  eng::AnimParameterKey{"SitDown3"},
    eng::AnimParameterKey{"typing"}, eng::AnimParameterKey{"Bath"},       eng::AnimParameterKey{"Sanity"}};

template <std::size_t N>
bool isAny(std::string_view name, const std::array<std::string_view, N>& names) {
  return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

// `p` with its height replaced by `reference`'s when the two are on one level.
eng::Vector3 onLevelOf(eng::Vector3 p, const eng::Vector3& reference) {
  // With heights 0 and 1.2 the gap is under 1.5, so only the horizontal distance counts; with 0
  // and 3 the height stays, and a goal one floor up is not taken for reached.
  if (std::fabs(p.y - reference.y) < kSameLevelMetres) p.y = reference.y;
  return p;
}

void setWalkAnimSpeed(eng::Animator* animator, float value) {
  if (animator) animator->setFloat(kSpeed, value);
}

}  // namespace

// Walks one frame towards the goalPos and path that calcPath left. It reports through two flags
// that the walk routines poll: isGoal for arrival, isGoal2 for a path that is empty or ends short
// of the goal. At most one step, snap or re-plan happens per call.
void Character::followPath() {
  // isGoal stops the walk until a routine clears it, so a new walk must reset the flag after
  // planning.
  if (wait || speed == 0 || isGoal) return;
  const float dt = eng::engineTime().deltaTime;
  const float walkSpeed = speed * Main::speed2 * Main::speed4;
  eng::Animator* animator = animatorOf(*this);
  eng::Transform& self = transform();

  if (isMobile) {
    if (animator) animator->setBool(kSitDown, true);
    if (mobileNo == 6 && BikeZenrin) {
      bikeAngle += speed * dt;
      if (bikeAngle >= 360) bikeAngle -= 360;
      const eng::Quaternion spin = eng::Quaternion::euler(speed * 600 * dt, 0, 0);
      // Multiplying on the right turns each wheel about its own x axis, whatever way it already
      // points.
      for (eng::SceneObject* wheel : {BikeZenrin.get(), BikeKourin.get()})
        if (wheel) wheel->transform().setLocalRotation(wheel->transform().localRotation() * spin);
    }
  } else if (animator) {
    if (animator->enabled()) {
      animator->setBool(kCrouch, isCrouch);
      // The flags are cleared before the holding check, so a seated character begins to stand up
      // while the return below keeps it in place. That check reads the state cached by
      // CacheUpdate, not the animator itself.
      for (const eng::AnimParameterKey& pose : kClearedPoseBools) animator->setBool(pose, false);
      if (isAny(_stateInfo.name, kHoldingStates) || isAny(_transitionInfo.name, kHoldingTransitions)) return;
      if (isAny(_stateInfo.name, kDroppedPoses)) animator->crossFade("idle", 0);
    } else {
      // The animator is switched on to read its seat flags. If one is set it stays on, so the next
      // frame takes the branch above and clears the flag; otherwise it is switched off again.
      animator->setEnabled(true);
      if (animator->getBool(kSitDown) || animator->getBool(kSitDown2)) return;
      animator->setEnabled(false);
    }
  }

  isSitdown = false;
  isSleep = false;
  if (ob1) ob1->setActive(false);
  if (ob2) ob2->setActive(false);
  if (!isMobile) setWalkAnimSpeed(animator, walkSpeed);

  if (isBus) {
    // On the bus floor, in the bus's own frame.
    if (goalNo >= 0 && goal) {
      // The goal's place is read again each frame, since it may move about the bus; a walk without
      // a goal number keeps its fixed goalPos.
      const eng::Vector3 target = goal->transform().localPosition();
      goalPos = {target.x, rideFloorY, target.z};
    }
    eng::Vector3 local = self.localPosition();
    if (eng::Vector3::distance(local, goalPos) <= kArrivedMetres) {
      isGoal = true;
      setWalkAnimSpeed(animator, 0);
    } else {
      const eng::Quaternion facing = yawFacing(local, goalPos, self.localRotation());
      // The turn covers a share of the remaining angle: with Main::speed4 at 1 and a 0.02 s frame,
      // a fifth of it.
      self.setLocalRotation(eng::Quaternion::slerp(self.localRotation(), facing, 10 * Main::speed4 * dt));
      eng::Vector3 towards = goalPos - local;
      towards.y = 0;
      // Never past the goal, however fast the game runs.
      local += towards.normalized() * std::min(dt * walkSpeed, towards.magnitude());
      // The walker is held inside the floor rectangle, because the goal refreshed above is not
      // clamped the way calcPath clamps it.
      if (local.x < -rideRangeX) local = {-rideRangeX, rideFloorY, local.z};
      if (local.x > rideRangeX) local = {rideRangeX, rideFloorY, local.z};
      if (local.z < -rideRangeZ) local = {local.x, rideFloorY, -rideRangeZ};
      if (local.z > rideRangeZ) local = {local.x, rideFloorY, rideRangeZ};
    }
    local.y = rideFloorY;
    self.setLocalPosition(local);
    return;
  }

  const eng::Vector3 here = self.position();
  Character* followed = goal && goalNo >= 0 ? rosterCharacter(goalNo) : nullptr;

  if (state == static_cast<int>(st::gotoCapture) && goal && goalNo >= 0) {
    // Close to the pursued character: straight at it, not along the path.
    const eng::Vector3 target = goal->transform().position();
    const float d = eng::Vector3::distance(here, target);
    if (d < kArrivedMetres) {
      isGoal = true;
      setWalkAnimSpeed(animator, 0);
      return;
    }
    const bool jumping = followed && followed->isJump;
    // A jumping target is approached directly only within 1.5 m, another within 2 m: at 1.8 m a
    // jump leaves the pursuer on its path.
    if (d < 1.5f || (d < 2.0f && !jumping)) {
      const eng::Quaternion turned =
          eng::Quaternion::slerp(self.rotation(), yawFacing(here, target, self.rotation()), 10 * Main::speed4 * dt);
      const eng::Vector3 forward = turned * eng::Vector3::forward();
      // Horizontal movement follows the smoothed heading, so the pursuer curves round; the height
      // part comes straight from the target's direction.
      const eng::Vector3 direction =
          eng::Vector3(forward.x, (target - here).normalized().y, forward.z).normalized();
      self.setPositionAndRotation(here + direction * std::min(dt * walkSpeed, d), turned);
      return;
    }
  }

  // timer spaces out the checks for a moved goal: every check sets it to 1, or to 3 for a followed
  // character of type 50 and up.
  if (timer <= 0) {
    const auto goalMoved = [&] {
      const eng::Vector3 target = goal->transform().position();
      // Planning may have shifted goalPos in height when snapping it to the mesh, so small height
      // differences are levelled out before comparing. Callers must have a goal.
      const eng::Vector3 planned = onLevelOf(goalPos, target);
      return eng::Vector3::distance(planned, target + goalBias) > kGoalMovedMetres;
    };
    if (followed && !followed->isDead) {
      timer = type >= 50 ? 3.0f : 1.0f;
      if (goalMoved()) {
        calcPath();
        return;
      }
    }
    const bool clubWalk = state == static_cast<int>(st::toTennisClub) ||
                          state == static_cast<int>(st::toSwimmingClub) || state == static_cast<int>(st::toBaskeClub);
    // timer is tested again because the check above may just have reset it.
    if (timer <= 0 && goal && clubNo >= 1 && clubWalk) {
      timer = 1;
      if (goalMoved()) {
        calcPath();
        return;
      }
    }
  }

  if (eng::Vector3::distance(onLevelOf(here, goalPos), goalPos) <= kArrivedMetres) {
    // The planned end is reached, but a living followed character has moved on by more than a
    // metre: plan again instead of reporting arrival.
    if (followed && !followed->isDead &&
        eng::Vector3::distance(goal->transform().position() + goalBias, goalPos) > kGoalMovedMetres) {
      calcPath();
      return;
    }
    self.setPosition(goalPos);
    isGoal = true;
    setWalkAnimSpeed(animator, 0);
    return;
  }

  // Planning found no way. isGoal2 lets the routine decide: gotoPos pauses before retrying, while
  // the move routines plan again at once.
  if (path.empty()) {
    isGoal2 = true;
    setWalkAnimSpeed(animator, 0);
    return;
  }
  const int count = static_cast<int>(path.size());
  // calcPath starts index at 1 because corner 0 is the start of the path; for a path of one corner
  // the clamp brings it back to 0.
  index = std::clamp(index, 0, count - 1);
  const eng::Vector3 corner = path[static_cast<std::size_t>(index)];
  if (eng::Vector3::distance(onLevelOf(here, corner), corner) <= kCornerMetres) {
    self.setPosition(corner);
    if (index < count - 1) {
      ++index;
      NextPos = path[static_cast<std::size_t>(index)];
    } else {
      // The last corner lies outside the arrival radius of goalPos, or the test above would have
      // ended the walk, so this counts as a failed walk.
      setWalkAnimSpeed(animator, 0);
      isGoal2 = true;
    }
    return;
  }
  const eng::Vector3 toCorner = corner - here;
  const eng::Vector3 u = toCorner.normalized();
  // A unit direction with a height part of 0.1 is a slope of about 6 degrees, up or down.
  isSakamichi = u.y <= -0.1f || u.y >= 0.1f;
  // Never past the corner: at high game speed one frame's step can be longer
  // than the corner radius, and a walker would circle the corner for ever.
  const float step = std::min(dt * walkSpeed, toCorner.magnitude());
  self.setPositionAndRotation(here + u * step, yawFacing(here, corner, self.rotation()));
  if (state != static_cast<int>(st::afterSchool)) {
    // Only steps along the path cost energy; the bus and close-pursuit branches return earlier. At
    // speed 2, power falls by 0.3 and hungry rises by 0.12 per second.
    power -= 0.15f * speed * dt;
    hungry += 0.06f * speed * dt;
  }
}

// Moves the character by the average push of its neighbours within radius. With radius 1.1, one
// neighbour 0.5 m away on the level pushes it 0.6 m.
void stepOutOfCrowd(Character& c, float radius) {
  const eng::Vector3 here = c.transform().position();
  eng::Vector3 sum;
  int count = 0;
  for (std::size_t i = 0; i < Main::ch.size(); ++i) {
    eng::SceneObject* other = Main::ch[i].get();
    if (!other || static_cast<int>(i) == c.no || other == &c.gameObject()) continue;
    const eng::Vector3 there = other->transform().position();
    const float d = eng::Vector3::distance(here, there);
    // Two bodies on the same spot give no direction and would divide by zero, so the character
    // backs away from its own facing by the full radius.
    if (d == 0) {
      sum += -c.transform().forward() * radius;
      ++count;
    } else if (d <= radius) {
      eng::Vector3 away = (here - there) / d;
      away.y = 0;
      sum += away * (radius - d);
      ++count;
    }
  }
  if (count == 0) return;
  // The hold lasts to the end of the function and so covers the move; without an agent the
  // character stays put.
  AgentHold hold(c);
  if (!hold.hasAgent()) return;
  const eng::Vector3 target = here + sum / static_cast<float>(count);
  eng::NavMesh* mesh = navMesh();
  if (!mesh) return;
  // Radii 0, 0.2, ... summed in single precision while at most 2: the last is 1.8.
  for (float r = 0; r <= 2.0f; r += 0.2f)
    if (auto point = mesh->samplePosition(target, r, eng::kAllNavAreas)) {
      c.transform().setPosition(point->position);
      return;
    }
}

void Character::personalSpace() { stepOutOfCrowd(*this, state == static_cast<int>(st::gotoCapture) ? 1.2f : 1.1f); }

// Run this before followPath and the isAnime queries, which read the cached copies. While the
// animator is off, the last state and transition remain; the forward direction is still refreshed.
void Character::CacheUpdate() {
  transformForward = transform().forward();
  eng::Animator* animator = animatorOf(*this);
  if (!animator || !animator->enabled()) return;
  _transitionInfo = animator->getTransitionInfo(0);
  _stateInfo = animator->getCurrentState(0);
}

bool Character::isAnime(const std::string& name) const { return _stateInfo.isName(name); }

bool Character::isAnimeTransit(const std::string& name) const { return _transitionInfo.isName(name); }

}  // namespace game
