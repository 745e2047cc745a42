/*
 * Derives corners from centre and half size for each test; growing takes the outer corners of both
 * inputs and rebuilds the box through fromMinMax.
 */
#include "engine/math/bounds.h"

#include <cmath>

namespace eng {

bool Bounds::contains(const Vector3& p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
  const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

// The old box always counts: x from -1 to 1 grown to 3 gives centre 1, half size 2.
void Bounds::encapsulate(const Vector3& p) { *this = fromMinMax(Vector3::min(min(), p), Vector3::max(max(), p)); }

void Bounds::encapsulate(const Bounds& b) {
  *this = fromMinMax(Vector3::min(min(), b.min()), Vector3::max(max(), b.max()));
}

Bounds Bounds::transformed(const Matrix4x4& m) const {
  // The new half size along each world axis is the absolute matrix times the old one.
  const Vector3 c = m.multiplyPoint3x4(center);
  Vector3 e;
  for (int row = 0; row < 3; ++row) {
    // Absolute values stop opposite-signed terms from cancelling: a quarter turn about z makes
    // half sizes (2, 1) into (1, 2).
    const float v = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y + std::fabs(m(row, 2)) * extents.z;
    (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
  }
  return {c, e};
}

}  // namespace eng
