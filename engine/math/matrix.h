#pragma once
// Matrix4x4: a 4x4 float matrix for transforms and projections (conventions
// in engine/math/math.h).
//
// Storage is column-major, m[column * 4 + row], and matrices act on column
// vectors (M * v), so m.data() uploads to OpenGL as is (transpose GL_FALSE)
// and A * B applies B first. A default-constructed matrix is the identity.
//
// View and clip space: a camera looks down +z of its own (left-handed) space,
// x right, y up. perspective() and ortho() map view z = near to clip z -1 and
// z = far to +1, the range OpenGL clips to; no axis is mirrored.
#include <array>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Matrix4x4 identity() { return {}; }

  constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

  // Scale, then rotate, then translate: the local-to-parent transform.
  static Matrix4x4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  // World-to-view matrix of a camera at `position` turned by `rotation`:
  // the inverse of trs(position, rotation, one), computed exactly.
  static Matrix4x4 worldToCamera(const Vector3& position, const Quaternion& rotation);
  // Perspective projection. Needs 0 < fovYDegrees < 180, aspect (width /
  // height) > 0 and 0 < near < far.
  static Matrix4x4 perspective(float fovYDegrees, float aspect, float near, float far);
  // Orthographic projection of the view box [left, right] x [bottom, top] x
  // [near, far]. Needs left != right, bottom != top, near != far.
  static Matrix4x4 ortho(float left, float right, float bottom, float top, float near, float far);

  // The inverse; a singular matrix (determinant zero or not a normal float)
  // gives the all-zero matrix, which collapses points instead of spreading NaN.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;

  // Full projective transform of a point (divides by w; a point that lands on
  // w = 0, in a camera's own plane, comes out infinite).
  Vector3 multiplyPoint(const Vector3& p) const;
  // Affine transform of a point: ignores the bottom row. Faster; exact for trs.
  Vector3 multiplyPoint3x4(const Vector3& p) const;
  // Transforms a direction: the upper 3x3 only, no translation.
  Vector3 multiplyVector(const Vector3& v) const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
};

}  // namespace eng
