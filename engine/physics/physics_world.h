#pragma once
// The physics world: rigid bodies, colliders, joints, wheels and character
// controllers simulated by one engine service, plus the scene queries.
//
// Units: metres, seconds, kilograms, newtons; angles in degrees, angular
// velocities in degrees per second. Layers and masks are those of
// engine/scene/layers.h (bit n = layer n).
//
// The step. Inside each fixed physics step (after the behaviours'
// onPhysicsStep) physicsStep(dt):
//   1. applies colliders, bodies and joints added, removed or changed since the
//      last step, and layer changes of their objects;
//   2. moves every collider that is not on a dynamic body, every kinematic
//      body and every character controller to its transform (animation and
//      game code move them by moving the transform); a dynamic body whose
//      transform was moved by hand is teleported there;
//   3. simulates dt seconds (gravity default (0, -9.81, 0));
//   4. writes every awake dynamic body's pose back to its transform;
//   5. delivers the contact callbacks (below).
//
// Who collides. Two colliders interact only when the layer collision matrix
// lets their layers meet (all pairs meet by default) and they are not parts of
// one rigid body. Solid pairs need at least one dynamic (non-kinematic) body:
// static or kinematic colliders never push each other. Trigger pairs (either
// side a trigger) need at least one side on a rigid body (kinematic counts) or
// a character controller; two triggers meet too. A rigid body's solid
// colliders meet others by the layer of the body's object; queries and trigger
// pairs use each collider's own layer.
//
// Contacts. Trigger enter/stay/exit and collision enter/stay/exit go, for
// each side of a pair, to the behaviours of that side's collider object and,
// when its rigid body lives on another object, of that object too (each object
// once). "Stay" comes once per physics step while the pair touches (not while
// both bodies sleep). Receivers are behaviours that had onCreate, on active
// objects that are not being destroyed; a disabled behaviour still receives
// contacts, so that it can switch itself on in answer. Triggers are exact for
// box, sphere and capsule shapes (a mesh trigger counts its bounding box).
// Exit also fires when a collider of a touching pair is disabled or
// deactivated, or the pair stops being a trigger pair (neither side a trigger
// any more) or is parted by the layer matrix — at the next step — and at once
// when a collider is destroyed (then only the other side hears it). Order per
// step: trigger exits, enters, stays, then collision exits, enters, stays, each
// in a fixed order so runs repeat. Nothing is delivered while a scene unloads.
// A receiver hears only the hooks its type overrides (Behaviour::contactHooks):
// a contact that no receiver on either side hears is not delivered at all,
// and a pair that nobody on either side hears is not followed, so a
// receiver that comes to a side while its pair touches hears an enter at the
// next step, not a stay.
//
// Queries see colliders where the last physics step left them, plus every
// collider added, removed, resized or switched since (those at their current
// transform); syncTransforms() moves everything to its transform now.
// Triggers ARE hit by queries unless the query passes TriggerInteraction::Ignore.
// A ray or sweep never reports a collider its start lies inside (a ray from
// inside a character's own capsule sees past it). Rays are exact for boxes,
// spheres and capsules. Ray-like queries report the nearest hit; raycastAll
// one hit per collider, sorted by distance. Results carry handles: a hit kept
// across frames reads as none once its collider is gone.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/service.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/handle.h"
#include "engine/scene/layers.h"

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

enum class TriggerInteraction { Collide, Ignore };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // of the surface hit, unit length
  float distance = 0;
  Ref<Collider> collider;
  Ref<SceneObject> object;  // the collider's object
  Ref<Rigidbody> rigidbody; // the body the collider moves with, or none
};

class PhysicsWorld : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const char* serviceName() const override { return "physics"; }
  void physicsStep(float dt) override;
  void sceneUnloading(Scene&) override;
  void sceneLoaded(Scene&) override;

  Vector3 gravity() const;
  void setGravity(const Vector3& gravity);

  // The layer collision matrix (symmetric). Changing it re-pairs every collider.
  void setIgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool ignoresLayerCollision(int layerA, int layerB) const;
  // Mask of the layers that meet `layer`.
  std::uint32_t layerCollisionMask(int layer) const;

  // Queries. Directions need not be unit length (zero gives no hit).
  std::optional<RaycastHit> raycast(const Vector3& origin, const Vector3& direction,
                                    float maxDistance = kInfiniteDistance,
                                    std::uint32_t layerMask = kDefaultRaycastLayers,
                                    TriggerInteraction triggers = TriggerInteraction::Collide);
  std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance = kInfiniteDistance,
                                     std::uint32_t layerMask = kDefaultRaycastLayers,
                                     TriggerInteraction triggers = TriggerInteraction::Collide);
  // The first hit on the segment from `from` to `to`; none when the line is clear.
  std::optional<RaycastHit> linecast(const Vector3& from, const Vector3& to,
                                     std::uint32_t layerMask = kDefaultRaycastLayers,
                                     TriggerInteraction triggers = TriggerInteraction::Collide);
  // A sphere swept along the ray; `point` is where it touches, `distance` how
  // far its centre travelled. Colliders the sphere overlaps at the start are left out.
  std::optional<RaycastHit> sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                       float maxDistance = kInfiniteDistance,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       TriggerInteraction triggers = TriggerInteraction::Collide);
  // Colliders touching the volume, in a fixed order.
  std::vector<Collider*> overlapSphere(const Vector3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                       TriggerInteraction triggers = TriggerInteraction::Collide);
  std::vector<Collider*> overlapBox(const Vector3& center, const Vector3& halfExtents,
                                    const Quaternion& rotation = Quaternion::identity(),
                                    std::uint32_t layerMask = kAllLayers,
                                    TriggerInteraction triggers = TriggerInteraction::Collide);

  // Moves every collider, kinematic body and controller to its transform now.
  void syncTransforms();

  // The contact watch, for tests and diagnostics: called once for every
  // contact delivered, in delivery order, just before its receivers hear it.
  // `a` and `b` are the pair's colliders in their fixed order; `step` counts
  // the physics steps since the world was made.
  enum class ContactKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct ContactNote {
    ContactKind kind;
    const Collider* a;
    const Collider* b;
    std::uint64_t step;
  };
  using ContactWatch = std::function<void(const ContactNote&)>;
  void setContactWatch(ContactWatch watch);
  // Physics steps taken since the world was made.
  std::uint64_t stepCount() const;

  // Debug drawing: the window build passes a line sink; every collider's
  // outline, contact points and vehicle wheels come out as world-space lines.
  using DebugLineSink = std::function<void(const Vector3& from, const Vector3& to, const Color& color)>;
  void drawDebug(const DebugLineSink& sink);

  // Engine-internal state, shared with the physics components' code.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
