/*
 * Keeps a capsule's measurements and hands them out unscaled as a ColliderShape; setters store
 * before calling shapeChanged().
 */
#include "engine/physics/capsule_collider.h"

#include "engine/data/fields.h"

namespace eng {

void CapsuleCollider::setCenter(const Vector3& center) {
  center_ = center;
  shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // Pulled to the nearest axis: 5 becomes 2, -1 becomes 0.
  direction_ = clamp(axis, 0, 2);
  shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  // fields() gives the visitor direction_ itself, past the clamp in setDirection(), so the range
  // is enforced again.
  s.direction = clamp(direction_, 0, 2);
  return s;
}

void CapsuleCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  v("center", center_);
  v("radius", radius_);
  v("height", height_);
  v("direction", direction_);
}

}  // namespace eng
