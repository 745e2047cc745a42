#pragma once
// A box collider: `size` metres along the object's local axes around `center`
// (local), both scaled by the object's world scale.
// Scene data fields: those of every collider, "center", "size".
#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);
  const Vector3& size() const { return size_; }
  void setSize(const Vector3& size);

  ColliderShape shape() const override;
  void fields(FieldVisitor& v) override;

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

}  // namespace eng
