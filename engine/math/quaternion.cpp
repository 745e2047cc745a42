#include "engine/math/quaternion.h"

#include <cmath>

namespace eng {
namespace {

// Rotation whose matrix has columns r, u, f (orthonormal, cross(r, u) = f, so
// a rotation and not a mirror). Picks the largest diagonal term to divide by, so no
// orientation loses precision.
Quaternion fromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  const float m00 = r.x, m10 = r.y, m20 = r.z;
  const float m01 = u.x, m11 = u.y, m21 = u.z;
  const float m02 = f.x, m12 = f.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

// Degrees wrapped into [0, 360) after rounding to float.
float wrapDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  const float f = static_cast<float>(d);
  return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
  const Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float x, float y, float z) {
  const float hx = x * kDeg2Rad * 0.5f, hy = y * kDeg2Rad * 0.5f, hz = z * kDeg2Rad * 0.5f;
  const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
  const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
  const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.normalized();
  const Vector3 right = Vector3::cross(up.normalized(), f);
  const float rightLength = right.magnitude();
  // Forward along up (or zero, which fromToRotation turns into the identity).
  if (rightLength < 1e-5f) return fromToRotation(Vector3::forward(), f);
  const Vector3 r = right / rightLength;
  return fromBasis(r, Vector3::cross(f, r), f);
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 f = from.normalized();
  const Vector3 t = to.normalized();
  if (f.sqrMagnitude() == 0.0f || t.sqrMagnitude() == 0.0f) return identity();
  const float d = Vector3::dot(f, t);
  if (d < -0.999999f) {
    // Opposite directions: every perpendicular axis works; prefer one that
    // keeps a horizontal direction horizontal (a half turn about y).
    Vector3 axis = Vector3::cross(Vector3::right(), f);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), f);
    return angleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::cross(f, t);
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  double d = dot(a, b);
  // q and -q are the same rotation: go toward whichever is nearer.
  const double flip = d < 0.0 ? -1.0 : 1.0;
  d *= flip;
  double wa, wb;
  if (d > 0.9995) {
    // Nearly equal: the arc is a straight line to float precision.
    wa = 1.0 - t;
    wb = t;
  } else {
    const double theta = std::acos(d);
    const double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  wb *= flip;
  return Quaternion{
      static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
      static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb)}
      .normalized();
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
  return slerpUnclamped(a, b, clamp01(t));
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = clamp01(t);
  const float wa = 1.0f - t;
  const float wb = dot(a, b) < 0.0f ? -t : t;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .normalized();
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
  const float total = angle(from, to);
  if (total == 0.0f) return to;
  return slerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / total));
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
  // The relative rotation's half angle from both its parts: exact for small
  // angles, where acos of the dot product loses everything.
  const Quaternion r = Quaternion{-a.x, -a.y, -a.z, a.w} * b;
  const float sinHalf = Vector3{r.x, r.y, r.z}.magnitude();
  return 2.0f * std::atan2(sinHalf, std::fabs(r.w)) * kRad2Deg;
}

Quaternion Quaternion::inverse(const Quaternion& q) {
  const float n = dot(q, q);
  if (n < 1e-12f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
  const float n = std::sqrt(dot(*this, *this));
  if (n < 1e-6f) return identity();
  return {x / n, y / n, z / n, w / n};
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // Entries of the rotation matrix Ry * Rx * Rz that isolate each angle:
  // m12 = -sin x; (m02, m22) = cos x (sin y, cos y); (m10, m11) = cos x (sin z, cos z).
  const double m12 = 2.0 * (qy * qz - qx * qw);
  const double m02 = 2.0 * (qx * qz + qy * qw);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  const double m10 = 2.0 * (qx * qy + qz * qw);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double cosX = std::hypot(m02, m22);
  const double ex = std::atan2(-m12, cosX);
  double ey, ez;
  if (cosX > 1e-6) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Pitched straight up or down: y and z turn about one axis; put it all in y.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m20 = 2.0 * (qx * qz - qy * qw);
    ey = std::atan2(-m20, m00);
    ez = 0.0;
  }
  constexpr double toDeg = 180.0 / std::numbers::pi;
  return {wrapDegrees(ex * toDeg), wrapDegrees(ey * toDeg), wrapDegrees(ez * toDeg)};
}

}  // namespace eng
