#pragma once
// Axis-aligned boxes in world or local units (metres), stored as centre and
// half size. Containment and intersection include the faces.
#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace eng {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size; never negative

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& e) : center(c), extents(e) {}
  static Bounds fromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool contains(const Vector3& p) const;
  bool intersects(const Bounds& other) const;
  // Grows the box to hold `p` (or `b`).
  void encapsulate(const Vector3& p);
  void encapsulate(const Bounds& b);
  // The box around this box carried through an affine transform.
  Bounds transformed(const Matrix4x4& m) const;
};

}  // namespace eng
