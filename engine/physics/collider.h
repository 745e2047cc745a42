#pragma once
// Colliders: the shapes an object has in the physics world (metres, degrees).
//
// A collider moves with the first Rigidbody found on its object or up the
// hierarchy (attachedRigidbody); without one it is static (it may still be
// moved by its transform, as animated bones and doors are). Shapes are given
// in the object's local frame and scaled by its world scale. A collider takes
// part while it is enabled and its object is active in the hierarchy; a
// disabled collider keeps its settings. isTrigger, size and material may
// change at run time.
//
// Scene data fields (every collider): "enabled", "isTrigger", "material"
// { "dynamicFriction", "staticFriction", "bounciness" }. Touching pairs
// combine frictions and bouncinesses by their average.
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;
class SceneObject;
namespace physics_detail {
struct ColliderRecord;
}

struct PhysicMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;  // 0 no bounce .. 1 keeps all its speed
  void fields(FieldVisitor& v);
};

// What a collider looks like to the physics world, in its object's local
// frame before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh, None };
  Kind kind = Kind::None;
  Vector3 center;
  Vector3 size;       // box
  float radius = 0;   // sphere, capsule
  float height = 0;   // capsule, caps included
  int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
  // Mesh: triangles (three indices each) and the name of a shared mesh, when
  // it is one (shared meshes are built once per name).
  const std::vector<Vector3>* vertices = nullptr;
  const std::vector<int>* indices = nullptr;
  std::string meshName;
};

// One point of a solid contact.
struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // unit, pointing from the other collider toward the receiver's
  float separation = 0;  // negative while the shapes overlap
};

// What onCollisionEnter/Stay/Exit receive, seen from the receiving side.
// Valid during the call only.
struct Collision {
  Collider* collider = nullptr;     // the other collider
  SceneObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;   // the other collider's body, or none
  std::vector<ContactPoint> contacts;  // empty on exit
  Vector3 relativeVelocity;  // the other body's velocity minus the receiver's
  Vector3 impulse;           // total impulse of this step's contacts, toward the receiver
};

// Character controllers and wheels are colliders of their own kind.
enum class ColliderRole { Plain, Controller, Wheel };

class Collider : public Component {
 public:
  Collider() = default;
  ~Collider() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);
  const PhysicMaterial& material() const { return material_; }
  void setMaterial(const PhysicMaterial& material);

  // The body this collider moves with (own object or an ancestor), or none.
  Rigidbody* attachedRigidbody() const;
  // World bounding box; a point at the object's position while not in the world.
  Bounds bounds() const;
  // The shape description (see ColliderShape).
  virtual ColliderShape shape() const = 0;
  virtual ColliderRole role() const { return ColliderRole::Plain; }

  void fields(FieldVisitor& v) override;
  void onObjectActiveChanged(bool activeInHierarchy) override;
  void onDetach() override;

  // Engine-internal: the world's record while the collider is in a world.
  physics_detail::ColliderRecord* record() const { return record_; }
  void setRecord(physics_detail::ColliderRecord* r) { record_ = r; }

 protected:
  // Subclasses call this after changing their shape.
  void shapeChanged();

 private:
  void joinWorld();
  void leaveWorld(bool destroying);

  bool enabled_ = true;
  bool isTrigger_ = false;
  PhysicMaterial material_;
  physics_detail::ColliderRecord* record_ = nullptr;
};

}  // namespace eng
