#pragma once
// Scalar helpers: clamping, interpolation, angle arithmetic and damping.
// Angles in degrees (the conventions are in engine/math/math.h).
//
// Interpolations named lerp clamp t to [0, 1]. The angle helpers treat angles
// as points on a circle but return unwrapped values: lerpAngle(350, 10, 0.5)
// is 360, not 0. repeat and pingPong need length > 0.
#include <cmath>
#include <limits>
#include <numbers>

namespace eng {

struct Vector3;

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

constexpr float clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr int clamp(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float inverseLerp(float a, float b, float value) {
  return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, -1 for negative ones.
constexpr float sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Steps current toward target by at most maxDelta without passing it.
constexpr float moveTowards(float current, float target, float maxDelta) {
  const float d = target - current;
  return (d <= maxDelta && -d <= maxDelta) ? target : current + sign(d) * maxDelta;
}

// t wrapped into [0, length].
inline float repeat(float t, float length) {
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bouncing between 0 and length.
inline float pingPong(float t, float length) {
  return length - std::fabs(repeat(t, length * 2.0f) - length);
}

// Shortest turn from current to target, in (-180, 180].
inline float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// moveTowards on the circle: takes the shorter way round.
inline float moveTowardsAngle(float current, float target, float maxDelta) {
  const float d = deltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

// lerp on the circle: takes the shorter way round.
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

// Equal within a relative 1e-6, or within a few float epsilons near zero.
inline bool approximately(float a, float b) {
  const float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}

// Eases from `from` to `to` as t goes 0..1 (clamped): zero slope at both ends.
constexpr float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

// Critically damped approach of current toward target, reaching it in about
// smoothTime seconds without overshooting. `velocity` carries the state
// between calls (start it at zero); maxSpeed caps the speed in units per
// second. Call once per step with that step's deltaTime.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity()) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A cubic approximation of exp(-x), close for the small x of one frame.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = clamp(current - target, -maxChange, maxChange);
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = (current - change) + (change + temp) * decay;
  // Landing on the target counts as passing it: the leftover speed would
  // otherwise carry the value on beyond it on the next step.
  const float before = target - current;
  if (before != 0.0f && before * (result - target) >= 0.0f) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

// The same, per vector: the cap applies to the speed along the path.
Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime,
                   float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace eng
