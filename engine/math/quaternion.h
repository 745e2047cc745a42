#pragma once
// Quaternion: a rotation, stored (x, y, z, w) with identity (0, 0, 0, 1).
// Rotation sense, Euler order (z, then x, then y) and degrees are those of
// engine/math/math.h.
//
// a * b is the rotation b followed by a; q * v rotates v. Rotations expect
// unit quaternions; results of these functions are unit length. Degenerate
// input gives the identity rather than NaN: a zero axis in angleAxis, a zero
// forward in lookRotation, zero vectors in fromToRotation, a zero quaternion
// in normalized or inverse.
//
// == is rotation equality: |dot| > 1 - kQuaternionEqualDot (1e-6), which lets
// about 0.16 degrees through and treats q and -q alike.
#include "engine/math/mathx.h"
#include "engine/math/vector.h"

namespace eng {

inline constexpr float kQuaternionEqualDot = 1e-6f;

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {}; }

  // Rotation by `degrees` about `axis` (any length).
  static Quaternion angleAxis(float degrees, const Vector3& axis);
  // Euler angles in degrees: z first, then x, then y.
  static Quaternion euler(float x, float y, float z);
  static Quaternion euler(const Vector3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }
  // The rotation that turns forward() onto `forward` and keeps up() as close
  // to `up` as it can. When the two are parallel the turn is the shortest one
  // from forward() instead.
  static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // The shortest rotation turning direction `from` onto direction `to`.
  static Quaternion fromToRotation(const Vector3& from, const Vector3& to);

  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalized linear interpolation along the shorter arc; t clamped. Cheaper
  // than slerp and close to it for small angles.
  static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
  // Turns `from` toward `to` by at most maxDegrees, never past it.
  static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

  // The angle in degrees, 0..180, of the rotation taking a to b.
  static float angle(const Quaternion& a, const Quaternion& b);
  static constexpr float dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Quaternion inverse(const Quaternion& q);

  Quaternion normalized() const;
  // Euler angles in degrees, each in [0, 360), such that euler(eulerAngles())
  // is this rotation. x lies in [0, 90] or [270, 360); at x = 90 or 270 (y
  // and z turn about the same axis) z is reported as 0.
  Vector3 eulerAngles() const;

  friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::cross(u, t);
  }
  friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    const float d = dot(a, b);
    return (d < 0.0f ? -d : d) > 1.0f - kQuaternionEqualDot;
  }
};

}  // namespace eng
