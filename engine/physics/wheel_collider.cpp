/*
 * Keeps a wheel's settings and answers questions about its simulated state. The queries go through
 * record(): while it is null they report no ground, 0 rpm or a pose worked out from the transform,
 * otherwise the physics helpers answer from the record. Position, radius and suspension distance
 * setters announce a shape change.
 */
#include "engine/physics/wheel_collider.h"

#include "engine/data/fields.h"
#include "engine/physics/physics_internal.h"
#include "engine/scene/object.h"

namespace eng {

using namespace physics_detail;

void SuspensionSpring::fields(FieldVisitor& v) {
  v("spring", spring);
  v("damper", damper);
}

void WheelCollider::setCenter(const Vector3& center) {
  center_ = center;
  shapeChanged();
}

void WheelCollider::setRadius(float metres) {
  radius_ = metres;
  shapeChanged();
}

void WheelCollider::setSuspensionDistance(float metres) {
  suspensionDistance_ = metres;
  shapeChanged();
}

void WheelCollider::setSuspensionSpring(const SuspensionSpring& spring) { spring_ = spring; }

bool WheelCollider::isGrounded() const {
  WheelHit hit;
  return getGroundHit(hit);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const { return record() && wheelGroundHit(*record(), hit); }

float WheelCollider::rpm() const { return record() ? wheelRpm(*record()) : 0; }

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
  if (record() && wheelPose(*record(), position, rotation)) return;
  // Not on a vehicle yet: hanging at full suspension, straight ahead.
  const Transform& t = transform();
  rotation = t.rotation();
  // Rotation is set first because the drop runs along the object's own up axis. With a zero
  // center, no rotation and a distance of 0.3, an object at height 1 puts the wheel at 0.7.
  position = t.transformPoint(center_) - rotation * Vector3::up() * suspensionDistance_;
}

ColliderShape WheelCollider::shape() const {
  ColliderShape s;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void WheelCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  v("center", center_);
  v("radius", radius_);
  v("suspensionDistance", suspensionDistance_);
  v("suspensionSpring", spring_);
}

}  // namespace eng
