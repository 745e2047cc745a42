#pragma once
// A character's hold on the navigation mesh (engine/nav/nav_mesh.h).
//
// The agent never walks or turns its object by itself: the game plans paths
// and walks them with its own steps. While it is enabled (on an active
// object) it keeps its object on the mesh: when switched on, and again in
// every late step, the object moves to the nearest mesh point within
// kNavSnapRadius of its position, raised by `baseOffset`. A position with no
// mesh that near leaves the object where it is and isOnNavMesh() false; the
// next late step tries again (so agents that start before the scene's mesh is
// baked find it a frame later).
// With `updatePosition` off the agent tracks its own point (nextPosition) and
// leaves the object's position alone. `updateRotation` and `isStopped` are
// kept for the game's state; having no velocity, the agent turns nothing and
// has nothing to stop.
#include "engine/data/fields.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"

namespace eng {

class NavMeshAgent : public Behaviour {
 public:
  float radius = 0.3f;      // metres; the mesh is baked for the bake settings' radius
  float height = 1.8f;      // metres
  float baseOffset = 0;     // metres from the mesh up to the object's origin
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;

  void fields(FieldVisitor& v) override {
    v("radius", radius);
    v("height", height);
    v("baseOffset", baseOffset);
    v("updatePosition", updatePosition);
    v("updateRotation", updateRotation);
    v("isStopped", isStopped);
  }

  // Puts the agent on the mesh point nearest `position` (the object too, when
  // updatePosition is on). False when the agent is off or no mesh is near.
  bool warp(const Vector3& position);
  bool isOnNavMesh() const;
  // The object position the agent holds: its mesh point raised by baseOffset.
  Vector3 nextPosition() const { return next_; }
  // The straight trace over the mesh from the agent to `target`; blocked at
  // once when the agent is not on the mesh.
  NavRaycastHit raycast(const Vector3& target, int areaMask = kAllNavAreas);

  void onEnable() override;
  void onDisable() override;
  void onLateFrame() override;

 private:
  NavMesh* navMesh() const;
  bool snapFrom(const Vector3& objectPosition);

  Vector3 next_;
  bool onMesh_ = false;
};

}  // namespace eng
