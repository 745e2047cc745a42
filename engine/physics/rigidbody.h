#pragma once
// A rigid body: its object (and the colliders on it and below it that have no
// nearer body) moves as one solid under the physics world.
//
// Dynamic bodies are moved by the simulation, which writes their pose to the
// transform after each step; moving the transform by hand teleports the body.
// Kinematic bodies follow their transform (animation or game code moves them)
// and push dynamic bodies without being pushed; their velocity reads as the
// motion of the last step. Removing the component (or deactivating its
// object) takes the body out of the world: its colliders become static ones,
// or join the next body up the hierarchy.
//
// Units: kg, m/s, degrees per second. Forces and torques (N, N·m) apply over
// the next step. ForceMode:
//   Force           force in N over the step (mass-dependent)
//   Acceleration    acceleration in m/s² over the step (mass-independent)
//   Impulse         impulse in N·s, applied at once (mass-dependent)
//   VelocityChange  velocity change in m/s, applied at once (mass-independent)
// For torques the same modes apply, with angular velocity in degrees per
// second for Acceleration and VelocityChange.
//
// Drag slows the body by `drag` per second (0 none). The centre of mass is
// the volume centre of the body's solid colliders unless set. Angular speed is
// capped at maxAngularVelocity (default 7 radians per second, about 401
// degrees per second). Constraints freeze world axes of motion.
//
// Scene data fields: "mass", "drag", "angularDrag", "useGravity",
// "isKinematic", "constraints" (FreezeFlags bits), "maxAngularVelocity",
// "centerOfMass" (used when "customCenterOfMass" is true).
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace eng {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
 public:
  enum FreezeFlags : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
  };

  Rigidbody() = default;
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  int constraints() const { return constraints_; }
  void setConstraints(int freezeFlags);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float degreesPerSecond);

  // Local to the object, metres.
  Vector3 centerOfMass() const;
  void setCenterOfMass(const Vector3& local);
  void resetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  Vector3 velocity() const;
  void setVelocity(const Vector3& metresPerSecond);  // ignored by kinematic bodies
  Vector3 angularVelocity() const;                   // degrees per second, world axes
  void setAngularVelocity(const Vector3& degreesPerSecond);
  Vector3 pointVelocity(const Vector3& worldPoint) const;

  void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // The body's pose (its object's world pose).
  Vector3 position() const;
  Quaternion rotation() const;
  // Moves the body in the next step: a kinematic body travels there (pushing
  // what is in the way), a dynamic one is placed there.
  void movePosition(const Vector3& position);
  void moveRotation(const Quaternion& rotation);

  void sleep();
  void wakeUp();
  bool isSleeping() const;

  void fields(FieldVisitor& v) override;
  void onObjectActiveChanged(bool activeInHierarchy) override;
  void onDetach() override;

  // Engine-internal.
  physics_detail::BodyRecord* record() const { return record_; }
  void setRecord(physics_detail::BodyRecord* r) { record_ = r; }
  bool customCenterOfMass() const { return customCenterOfMass_; }
  const Vector3& storedVelocity() const { return velocity_; }
  const Vector3& storedAngularVelocity() const { return angularVelocity_; }
  void clearStoredVelocity() { velocity_ = angularVelocity_ = Vector3{}; }

 private:
  void joinWorld();
  void leaveWorld();
  void propertiesChanged();
  void massChanged();
  // The built body, after pending changes are applied; nullptr out of the world.
  physics_detail::BodyRecord* builtRecord() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = kFreezeNone;
  float maxAngularVelocity_ = 401.07f;
  bool customCenterOfMass_ = false;
  Vector3 centerOfMass_{0, 0, 0};
  // Kept while out of the world, handed to the simulation on joining.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  physics_detail::BodyRecord* record_ = nullptr;
};

}  // namespace eng
