#pragma once
// A ray: an origin and a unit direction, in world space (metres).
#include "engine/math/vector.h"

namespace eng {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
  Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
