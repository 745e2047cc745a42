#pragma once
// Vector2, Vector3, Vector4: plain float vectors (axes and tolerance in
// engine/math/math.h).
//
// == is approximate: equal when the squared distance is below kVectorEqualSqr
// (1e-10, a distance of 1e-5). normalized() returns zero for vectors shorter
// than kVectorNormalizeMin (1e-5) rather than blowing up. Angles are degrees.
// lerp clamps t to [0, 1]; lerpUnclamped extrapolates.
// Vector3::slerp turns from one vector towards the other by the fraction t of
// the angle between them while the length goes linearly from one length to
// the other; t is clamped to [0, 1] (slerpUnclamped extrapolates). Parallel
// vectors, and a zero vector at either end, interpolate in a straight line;
// opposite vectors turn about an axis perpendicular to the first one.
#include <cmath>

#include "engine/math/mathx.h"

namespace eng {

inline constexpr float kVectorEqualSqr = 1e-10f;
inline constexpr float kVectorNormalizeMin = 1e-5f;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr Vector2& operator/=(float s) { return *this = *this / s; }
  friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const {
    const float m = magnitude();
    return m < kVectorNormalizeMin ? zero() : *this / m;
  }

  friend constexpr bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < kVectorEqualSqr;
  }

  static constexpr Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static constexpr Vector2 lerp(Vector2 a, Vector2 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
  }
  static Vector2 moveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 d = target - current;
    const float dist = d.magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
  }
  // Unsigned angle in [0, 180]; 0 when either vector is zero.
  static float angle(Vector2 from, Vector2 to) {
    return std::atan2(std::fabs(from.x * to.y - from.y * to.x), dot(from, to)) * kRad2Deg;
  }
  // Positive when `to` lies counterclockwise of `from` (x right, y up).
  static float signedAngle(Vector2 from, Vector2 to) {
    return angle(from, to) * sign(from.x * to.y - from.y * to.x);
  }
  static constexpr Vector2 min(Vector2 a, Vector2 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2 max(Vector2 a, Vector2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }

  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
  constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr Vector3& operator/=(float s) { return *this = *this / s; }
  friend constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    const float m = magnitude();
    return m < kVectorNormalizeMin ? zero() : *this / m;
  }

  friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < kVectorEqualSqr;
  }

  static constexpr Vector3 scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr float dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static constexpr Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
  }
  static constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
  }
  static Vector3 slerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 slerp(const Vector3& a, const Vector3& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }
  // Steps by at most maxDistanceDelta along the line, never past target.
  static Vector3 moveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float dist = d.magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
  }
  // Turns `current` towards `target` by at most maxRadiansDelta (radians,
  // negative counts as 0) and changes its length towards target's by at most
  // maxMagnitudeDelta (an infinite delta leaves the length unlimited). Opposite
  // directions turn about an axis perpendicular to `current`. When either
  // vector is zero the result moves straight towards target by maxMagnitudeDelta.
  static Vector3 rotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta);
  // Unsigned angle in [0, 180]; 0 when either vector is zero.
  static float angle(const Vector3& from, const Vector3& to) {
    return std::atan2(cross(from, to).magnitude(), dot(from, to)) * kRad2Deg;
  }
  // The angle turning from `from` to `to` about `axis`, in [-180, 180]:
  // positive in the rotation sense of the convention (signedAngle(forward,
  // right, up) is +90). Parallel vectors count as positive.
  static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return angle(from, to) * sign(dot(axis, cross(from, to)));
  }
  // The part of v along onNormal (zero for a zero normal).
  static constexpr Vector3 project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    return sqr < kVectorNormalizeMin * kVectorNormalizeMin ? zero()
                                                           : onNormal * (dot(v, onNormal) / sqr);
  }
  static constexpr Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - project(v, planeNormal);
  }
  // Mirrors a direction off a surface with unit normal `normal`.
  static constexpr Vector3 reflect(const Vector3& direction, const Vector3& normal) {
    return direction - normal * (2.0f * dot(normal, direction));
  }
  static Vector3 clampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    return sqr > maxLength * maxLength ? v * (maxLength / std::sqrt(sqr)) : v;
  }
  static constexpr Vector3 min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
};

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  constexpr Vector3 xyz() const { return {x, y, z}; }

  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4 operator+(const Vector4& o) const {
    return {x + o.x, y + o.y, z + o.z, w + o.w};
  }
  constexpr Vector4 operator-(const Vector4& o) const {
    return {x - o.x, y - o.y, z - o.z, w - o.w};
  }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
  constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
  constexpr Vector4& operator*=(float s) { return *this = *this * s; }
  constexpr Vector4& operator/=(float s) { return *this = *this / s; }
  friend constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const {
    const float m = magnitude();
    return m < kVectorNormalizeMin ? zero() : *this / m;
  }

  friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < kVectorEqualSqr;
  }

  static constexpr Vector4 scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr float dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Vector4 lerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * t;
  }
  static constexpr Vector4 lerp(const Vector4& a, const Vector4& b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
  }
};

}  // namespace eng
