/*
 * Setters store the new value before calling shapeChanged(), so whatever rereads shape() from
 * there sees the updated sphere; shape() passes centre and radius on in local, unscaled units.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/data/fields.h"

namespace eng {

void SphereCollider::setCenter(const Vector3& center) {
  center_ = center;
  shapeChanged();
}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void SphereCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  v("center", center_);
  v("radius", radius_);
}

}  // namespace eng
