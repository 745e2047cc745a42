// Planning a walk on the navigation mesh and the walk routines built on it.
#include <cstddef>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

// One scratch path for every plan: its corner storage is reused.
eng::NavPath& planScratch() {
  static eng::NavPath path;
  return path;
}

}  // namespace

void Character::calcPath() {
  if (isBus) {
    // On a bus the walk is a straight line on the floor, in the bus's own frame.
    if (goalNo >= 0 && !goal)
      if (eng::SceneObject* target = rosterObject(goalNo)) {
        goal = target;
        goalPos = target->transform().localPosition();
      }
    if (goalPos.x < -rideRangeX) goalPos = {-rideRangeX, rideFloorY, goalPos.z};
    if (goalPos.x > rideRangeX) goalPos = {rideRangeX, rideFloorY, goalPos.z};
    if (goalPos.z < -rideRangeZ) goalPos = {goalPos.x, rideFloorY, -rideRangeZ};
    if (goalPos.z > rideRangeZ) goalPos = {goalPos.x, rideFloorY, rideRangeZ};
    return;
  }
  {
    AgentHold hold(*this);
    if (goalNo >= 0 && !goal)
      if (eng::SceneObject* target = rosterObject(goalNo)) goal = target;
    if (goal) goalPos = goal->transform().position();
    goalPos += goalBias;
    eng::NavMesh* mesh = navMesh();
    if (mesh) snapToMesh(*mesh, goalPos);
    eng::NavPath& scratch = planScratch();
    auto plan = [&] {
      const bool found = mesh && mesh->calculatePath(transform().position(), goalPos, eng::kAllNavAreas, scratch);
      if (found)
        path.assign(scratch.corners.begin(), scratch.corners.end());
      else
        path.clear();
    };
    plan();
    if (goalNo >= 0 && path.empty()) {
      goalPos.y = transform().position().y;
      plan();
    }
  }
  index = 1;
  length = static_cast<int>(path.size());
  NextPos = path.size() >= 2 ? path[1] : eng::Vector3::zero();
}

namespace {

// Both move forms: to the marker (its placement read again on arrival) or,
// with no marker, to the fixed placement. A marker that goes away mid-walk
// leaves its last placement as the end. A failed walk re-plans at once.
eng::Routine walkToPlacement(Character* c, eng::ObjectRef marker, eng::Vector3 pos, eng::Quaternion rot) {
  for (;;) {
    if (marker) pos = marker->transform().position();
    c->goalNo = -1;
    c->goal = nullptr;
    c->goalPos = pos;
    c->calcPath();
    c->isGoal2 = false;
    c->isGoal = false;
    c->isSitdown = false;
    c->isCrouch = false;
    if (eng::Animator* animator = animatorOf(*c)) {
      animator->setBool("SitDown", false);
      animator->setBool("SitDown2", false);
      animator->setBool("Crouch", false);
    }
    while (!c->isGoal && !c->isGoal2) co_await eng::nextFrame();
    if (c->isGoal) {
      if (marker) {
        pos = marker->transform().position();
        rot = marker->transform().rotation();
      }
      c->transform().setPositionAndRotation(pos, rot);
      co_return;
    }
  }
}

}  // namespace

eng::Routine Character::move(eng::ObjectRef marker) {
  const eng::Transform& start = marker ? marker->transform() : transform();
  return walkToPlacement(this, marker, start.position(), start.rotation());
}

eng::Routine Character::move(eng::Vector3 pos, eng::Quaternion rot) {
  return walkToPlacement(this, nullptr, pos, rot);
}

eng::Routine Character::gotoPos(eng::Vector3 pos) {
  for (;;) {
    goal = nullptr;
    goalNo = -1;
    goalPos = pos;
    calcPath();
    isGoal = false;
    isGoal2 = false;
    while (!isGoal && !isGoal2) co_await eng::nextFrame();
    if (isGoal) {
      transform().setPosition(pos);
      co_return;
    }
    // The pause is plain seconds: a failed walk waits as long at any game speed.
    wait = true;
    co_await eng::seconds(2);
    wait = false;
  }
}

eng::Routine Character::gotoPosBias(eng::Vector3 pos) {
  eng::Vector3 offset = getEscapePos(1) - transform().position();
  offset.y = 0;
  eng::Routine walk = gotoPos(pos + offset);
  co_await walk;
}

void Character::personalSpaceMini() {
  if (Main::ch.empty()) return;
  const float radius = state == static_cast<int>(st::gotoCapture) ? 1.2f : 0.5f;
  stepOutOfCrowd(*this, radius);
}

void Character::updateBiasPath(float) {}

}  // namespace game
