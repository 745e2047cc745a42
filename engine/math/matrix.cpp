/*
 * Builds transform, view and projection matrices, and multiplies, transposes and inverts them.
 * Most code addresses elements as (row, column), so the column-major storage matters only where m
 * is indexed directly. The view matrix is made from trs and transpose, and the affine point
 * transform adds the translation column to multiplyVector. Results are built in a fresh matrix and
 * returned by value, so operands stay unchanged.
 */
#include "engine/math/matrix.h"

#include <cmath>

namespace eng {
namespace {

// A default matrix is the identity, so its diagonal has to be cleared before use as a blank.
Matrix4x4 zeroMatrix() {
  Matrix4x4 r;
  r.m.fill(0.0f);
  return r;
}

}  // namespace

// Expects a unit quaternion; another length distorts the axes. Scale multiplies whole columns,
// which makes it act before the rotation. With y = w = 0.7071 (+90 about y), column 2 becomes
// (scale.x's partner axis) x = scale.z, so forward turns to right.
Matrix4x4 Matrix4x4::trs(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
  Matrix4x4 r;
  r(0, 0) = (1.0f - 2.0f * (y * y + z * z)) * scale.x;
  r(1, 0) = 2.0f * (x * y + z * w) * scale.x;
  r(2, 0) = 2.0f * (x * z - y * w) * scale.x;
  r(0, 1) = 2.0f * (x * y - z * w) * scale.y;
  r(1, 1) = (1.0f - 2.0f * (x * x + z * z)) * scale.y;
  r(2, 1) = 2.0f * (y * z + x * w) * scale.y;
  r(0, 2) = 2.0f * (x * z + y * w) * scale.z;
  r(1, 2) = 2.0f * (y * z - x * w) * scale.z;
  r(2, 2) = (1.0f - 2.0f * (x * x + y * y)) * scale.z;
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::worldToCamera(const Vector3& position, const Quaternion& rotation) {
  // The inverse of a rotation is its transpose; the translation follows it.
  const Matrix4x4 toWorld = trs(Vector3::zero(), rotation, Vector3::one());
  Matrix4x4 r = toWorld.transpose();
  // A world point p must map to R^T * p - R^T * position, which puts the camera itself at the
  // origin.
  const Vector3 t = r.multiplyVector(position);
  r(0, 3) = -t.x;
  r(1, 3) = -t.y;
  r(2, 3) = -t.z;
  return r;
}

Matrix4x4 Matrix4x4::perspective(float fovYDegrees, float aspect, float near, float far) {
  // At 90 degrees f is 1, so a point with y = z lands on the top edge after the divide.
  const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  Matrix4x4 r = zeroMatrix();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With near 1 and far 3 these two terms are 2 and -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3
  // = 1.
  r(2, 2) = (far + near) / (far - near);
  r(2, 3) = -2.0f * far * near / (far - near);
  // Copies view z into w for the perspective divide; (3, 3) has to stay 0.
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float near,
                           float far) {
  // The identity's bottom row keeps w at 1, so no perspective divide takes effect. For left 0 and
  // right 1280, x = 0 maps to -1 and x = 1280 to 1.
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (far - near);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(far + near) / (far - near);
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactors from the 2x2 minors of the top two rows (s) and the bottom two
  // rows (c), in double so near-singular transforms keep their digits.
  auto a = [this](int row, int column) { return static_cast<double>((*this)(row, column)); };
  const double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  const double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  const double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  const double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  const double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  const double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  const double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  const double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  const double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  const double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  const double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  const double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  // Each top minor pairs with the bottom minor of the other two columns: s0 uses columns 0 and 1,
  // c5 columns 2 and 3.
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Tested as a float, so infinite, NaN and subnormal determinants are rejected too: a uniform
  // scale of 1e-13 has determinant 1e-39 and gives zeros.
  if (!std::isnormal(static_cast<float>(det))) return zeroMatrix();
  const double k = 1.0 / det;
  Matrix4x4 r;
  auto set = [&r, k](int row, int column, double v) { r(row, column) = static_cast<float>(v * k); };
  set(0, 0, a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3);
  set(0, 1, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3);
  set(0, 2, a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3);
  set(0, 3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3);
  set(1, 0, -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1);
  set(1, 1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1);
  set(1, 2, -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1);
  set(1, 3, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1);
  set(2, 0, a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0);
  set(2, 1, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0);
  set(2, 2, a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0);
  set(2, 3, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0);
  set(3, 0, -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0);
  set(3, 1, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0);
  set(3, 2, -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0);
  set(3, 3, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) r(row, column) = (*this)(column, row);
  return r;
}

Vector3 Matrix4x4::multiplyPoint(const Vector3& p) const {
  // For a trs matrix w is 1 and the divide changes nothing; a projection needs it.
  const Vector4 v = *this * Vector4(p, 1.0f);
  return v.xyz() / v.w;
}

Vector3 Matrix4x4::multiplyPoint3x4(const Vector3& p) const {
  // Elements 12 to 14 are the top three rows of the last column, the translation.
  return multiplyVector(p) + Vector3{m[12], m[13], m[14]};
}

Vector3 Matrix4x4::multiplyVector(const Vector3& v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
      r(row, column) = sum;
    }
  return r;
}

// v.w weights the translation column: 1 moves a point, 0 leaves a direction unmoved.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

}  // namespace eng
