/*
 * Snaps an agent's object onto the navigation mesh through one shared routine, which enabling,
 * warping and late frames call and whose stored point and flag the queries read.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/app/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {

NavMesh* NavMeshAgent::navMesh() const { return gameObject().scene().engine().service<NavMesh>(); }

bool NavMeshAgent::snapFrom(const Vector3& objectPosition) {
  NavMesh* nav = navMesh();
  const Vector3 lift{0, baseOffset, 0};
  // The search runs at foot level: with baseOffset 1, an object at y 3 looks around y 2, and a hit
  // at 1.9 gives next_ y 2.9. A miss leaves next_ unchanged.
  const auto hit = nav ? nav->samplePosition(objectPosition - lift, kNavSnapRadius) : std::nullopt;
  onMesh_ = hit.has_value();
  if (!hit) return false;
  next_ = hit->position + lift;
  // Skips the write for moves within a micrometre (1e-12 is squared metres).
  if (updatePosition && (transform().position() - next_).sqrMagnitude() > 1e-12f) transform().setPosition(next_);
  return true;
}

bool NavMeshAgent::warp(const Vector3& position) { return isActiveAndEnabled() && snapFrom(position); }

bool NavMeshAgent::isOnNavMesh() const { return onMesh_ && isActiveAndEnabled(); }

NavRaycastHit NavMeshAgent::raycast(const Vector3& target, int areaMask) {
  NavMesh* nav = navMesh();
  if (!nav || !isOnNavMesh()) {
    NavRaycastHit blocked;
    blocked.hit = true;
    blocked.position = transform().position();
    return blocked;
  }
  // next_ includes baseOffset, so it comes off to start the trace on the mesh.
  return nav->raycast(next_ - Vector3{0, baseOffset, 0}, target, areaMask);
}

void NavMeshAgent::onEnable() { snapFrom(transform().position()); }

void NavMeshAgent::onDisable() { onMesh_ = false; }

void NavMeshAgent::onLateFrame() {
  // Without position updates the agent keeps its own point once it has one.
  if (updatePosition || !onMesh_) snapFrom(transform().position());
}

}  // namespace eng
