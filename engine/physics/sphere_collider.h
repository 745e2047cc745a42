#pragma once
// A sphere collider of `radius` metres around `center` (local). The radius
// scales by the largest of the object's world scale components.
// Scene data fields: those of every collider, "center", "radius".
#include "engine/physics/collider.h"

namespace eng {

class SphereCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);
  float radius() const { return radius_; }
  void setRadius(float radius);

  ColliderShape shape() const override;
  void fields(FieldVisitor& v) override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

}  // namespace eng
