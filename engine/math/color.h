#pragma once
// Color: linear r, g, b, a floats, nominally 0..1 (values outside are kept,
// so colours can be scaled and summed before display). a = 1 is opaque; a
// default-constructed Color is all zero (clear).
// == is approximate, like the vectors: squared distance below kVectorEqualSqr.
#include "engine/math/mathx.h"
#include "engine/math/vector.h"

namespace eng {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Component-wise: tints one colour by another.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  friend constexpr Color operator*(float s, const Color& c) { return c * s; }

  friend constexpr bool operator==(const Color& p, const Color& q) {
    const Color d = p - q;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kVectorEqualSqr;
  }

  static constexpr Color lerp(const Color& from, const Color& to, float t) {
    return from + (to - from) * clamp01(t);
  }
};

}  // namespace eng
