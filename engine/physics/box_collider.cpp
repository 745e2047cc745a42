/*
 * Keeps a box's centre and size and hands them out unscaled as a ColliderShape; each setter stores
 * its value before calling shapeChanged().
 */
#include "engine/physics/box_collider.h"

#include "engine/data/fields.h"

namespace eng {

void BoxCollider::setCenter(const Vector3& center) {
  center_ = center;
  shapeChanged();
}

void BoxCollider::setSize(const Vector3& size) {
  size_ = size;
  shapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void BoxCollider::fields(FieldVisitor& v) {
  Collider::fields(v);
  v("center", center_);
  v("size", size_);
}

}  // namespace eng
