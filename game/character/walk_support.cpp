/*
 * Wraps roster, engine service, agent and ray queries so that callers get a null, a zero or an
 * unchanged value instead of a failure. Roster look-ups go through one function that logs a miss
 * and returns nullptr, and the object look-up builds on it. The ray query fetches the physics
 * service itself and filters hits by walking up the transform parents.
 */
#include "game/character/walk_support.h"

#include <cstddef>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

void logOnce(bool& logged, const char* text, int no) {
  if (logged) return;
  logged = true;
  eng::logWarning(std::string(text) + std::to_string(no));
}

// File-level rather than static in the function, so that forgetRosterMisses can rearm both; the
// flag in rosterRowValue stays set for the whole run.
bool outOfRangeLogged = false;
bool emptyLogged = false;

}  // namespace

void forgetRosterMisses() { outOfRangeLogged = emptyLogged = false; }

Character* rosterCharacter(int no) {
  Character* c = Main::rosterCharacter(no);
  if (c || no == -1) return c;  // -1 is nobody, asked for everywhere
  if (no < 0 || no >= static_cast<int>(Main::chcc.size()) || no >= static_cast<int>(Main::ch.size()))
    logOnce(outOfRangeLogged, "roster: no character numbered ", no);
  else
    logOnce(emptyLogged, "roster: empty place ", no);
  return nullptr;
}

eng::SceneObject* rosterObject(int no) {
  // A character found proves the number valid for Main::ch too, so the index needs no check of its
  // own.
  return rosterCharacter(no) ? Main::ch[static_cast<std::size_t>(no)].get() : nullptr;
}

float rosterRowValue(const std::vector<float>& row, int no) {
  static bool logged = false;
  if (no < 0 || no >= static_cast<int>(row.size())) {
    logOnce(logged, "roster: no opinion kept about character ", no);
    return 0;
  }
  return row[static_cast<std::size_t>(no)];
}

eng::NavMesh* navMesh() { return eng::Engine::exists() ? eng::Engine::current().service<eng::NavMesh>() : nullptr; }

eng::PhysicsWorld* physicsWorld() {
  return eng::Engine::exists() ? eng::Engine::current().service<eng::PhysicsWorld>() : nullptr;
}

void snapToMesh(eng::NavMesh& mesh, eng::Vector3& goal) {
  // Smallest radius first, so a goal near the mesh is moved as little as possible.
  for (float r = 0.1f; r < 2.0f; r += 0.3f)
    if (auto snapped = mesh.samplePosition(goal, r, eng::kAllNavAreas)) {
      goal = snapped->position;
      return;
    }
}

eng::Animator* animatorOf(const Character& c) { return c.keptAnimator.of(c.anim); }

eng::NavMeshAgent* agentOf(const Character& c) { return c.keptAgent.of(c.agent); }

AgentHold::AgentHold(Character& c) : agent_(c.isBus ? nullptr : agentOf(c)) {
  // An agent already on keeps its update flags, yet stays in agent_, so the destructor switches it
  // off as well. Holds on one character therefore must not overlap: the first to end turns the
  // agent off for the other.
  if (!agent_ || agent_->enabled()) return;
  agent_->updatePosition = true;
  agent_->updateRotation = true;
  agent_->setEnabled(true);
}

AgentHold::~AgentHold() {
  if (agent_ && agent_->enabled()) agent_->setEnabled(false);
}

eng::Quaternion yawFacing(const eng::Vector3& from, const eng::Vector3& to, const eng::Quaternion& current) {
  const eng::Vector3 direction = to - from;
  if (direction == eng::Vector3::zero()) return current;
  // Only the heading survives: a target level with the character and one 5 m above that same spot
  // give the same yaw.
  const float yaw = eng::Quaternion::lookRotation(direction).eulerAngles().y;
  return eng::Quaternion::euler(0, yaw, 0);
}

bool isWithin(const eng::SceneObject* object, const eng::SceneObject* root) {
  if (!root) return false;
  // The walk starts at the object itself, so root counts as within root; a null object gives
  // false.
  for (const eng::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == root) return true;
  return false;
}

std::optional<eng::RaycastHit> firstHitOutside(const eng::SceneObject* self, const eng::Vector3& origin,
                                               const eng::Vector3& direction, float length, std::uint32_t layers) {
  eng::PhysicsWorld* physics = physicsWorld();
  if (!physics) return std::nullopt;
  std::optional<eng::RaycastHit> first = physics->raycast(origin, direction, length, layers);
  if (!first || !isWithin(first->object.get(), self)) return first;
  // The first foreign entry wins, so this is the nearest one only as far as raycastAll lists hits
  // by distance.
  for (const eng::RaycastHit& hit : physics->raycastAll(origin, direction, length, layers))
    if (hit.object && !isWithin(hit.object.get(), self)) return hit;
  return std::nullopt;
}

}  // namespace game
