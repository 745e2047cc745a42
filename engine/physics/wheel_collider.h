#pragma once
// A wheel of a wheeled vehicle. Wheels belong to the Rigidbody found up their
// hierarchy (the chassis), which drives on them; a wheel without a body logs
// once and does nothing. Each step a ray from the wheel's suspension top (its
// object's position plus `center`) looks straight down the chassis for ground
// within suspensionDistance + radius; the spring holds the chassis up and the
// tyre turns motor torque into push, brake torque into braking and steerAngle
// into turning. Brake torque first cancels motor torque; what is left of it
// brakes the wheel. Rays see every solid collider whose layer meets the
// chassis' layer, except the chassis' own colliders; triggers are never ground.
//
// Units: metres, newtons, N·m, degrees; rpm in turns per minute (positive
// rolling forward along the chassis' +z). Wheels are not scaled by transforms.
// Scene data fields: those of every collider (material and isTrigger unused),
// "center", "radius", "suspensionDistance", "suspensionSpring" {"spring",
// "damper"}.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/handle.h"

namespace eng {

struct SuspensionSpring {
  float spring = 35000;  // N per metre of compression
  float damper = 4500;   // N per m/s
  void fields(FieldVisitor& v);
};

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  float force = 0;  // suspension force, N
  Ref<Collider> collider;
};

class WheelCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);
  float radius() const { return radius_; }
  void setRadius(float metres);
  float suspensionDistance() const { return suspensionDistance_; }
  void setSuspensionDistance(float metres);
  const SuspensionSpring& suspensionSpring() const { return spring_; }
  void setSuspensionSpring(const SuspensionSpring& spring);

  // Driving inputs, applied from the next step on.
  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m, >= 0
  float steerAngle = 0;   // degrees about the chassis' up axis, positive turns right

  bool isGrounded() const;
  // False (and `hit` untouched) while the wheel is off the ground.
  bool getGroundHit(WheelHit& hit) const;
  float rpm() const;
  // World pose of the wheel's centre and its rotation (steering and rolling
  // included), for placing the visible wheel.
  void getWorldPose(Vector3& position, Quaternion& rotation) const;

  ColliderShape shape() const override;
  ColliderRole role() const override { return ColliderRole::Wheel; }
  void fields(FieldVisitor& v) override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float suspensionDistance_ = 0.3f;
  SuspensionSpring spring_;
};

}  // namespace eng
