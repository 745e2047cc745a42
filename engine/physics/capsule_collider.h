#pragma once
// A capsule collider: a cylinder with hemispherical caps along local axis
// `direction` (0 x, 1 y, 2 z) around `center` (local); `height` is the whole
// length, caps included (a height below twice the radius makes a sphere). The
// height scales by the world scale along the axis, the radius by the larger of
// the other two.
// Scene data fields: those of every collider, "center", "radius", "height",
// "direction".
#include "engine/physics/collider.h"

namespace eng {

class CapsuleCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  int direction() const { return direction_; }
  void setDirection(int axis);

  ColliderShape shape() const override;
  void fields(FieldVisitor& v) override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace eng
