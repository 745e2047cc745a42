#include "engine/math/vector.h"

namespace eng {

Vector3 Vector3::rotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float currentLength = current.magnitude();
  const float targetLength = target.magnitude();
  if (currentLength < kVectorNormalizeMin || targetLength < kVectorNormalizeMin)
    return moveTowards(current, target, maxMagnitudeDelta);
  const Vector3 from = current / currentLength;
  const Vector3 to = target / targetLength;
  const float angleRad = angle(from, to) * kDeg2Rad;
  const float step = std::fmax(0.0f, maxRadiansDelta);
  Vector3 direction = to;
  if (angleRad > step) {
    // Rotate `from` about the axis of the turn by `step` (Rodrigues).
    Vector3 axis = cross(from, to);
    if (axis.sqrMagnitude() < kVectorNormalizeMin * kVectorNormalizeMin) {
      axis = cross(from, Vector3::up());
      if (axis.sqrMagnitude() < kVectorNormalizeMin * kVectorNormalizeMin) axis = cross(from, Vector3::right());
    }
    axis = axis.normalized();
    direction = from * std::cos(step) + cross(axis, from) * std::sin(step) + axis * (dot(axis, from) * (1 - std::cos(step)));
  }
  const float length = eng::moveTowards(currentLength, targetLength, maxMagnitudeDelta);
  return direction * length;
}

Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 change = Vector3::clampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vector3 result = (current - change) + (change + temp) * decay;
  // Passing the target, or landing on it with speed left, would make the
  // follower swing back: stop on it instead.
  const Vector3 before = target - current;
  if (before.sqrMagnitude() > 0.0f && Vector3::dot(before, result - target) >= 0.0f) {
    result = target;
    velocity = Vector3::zero();
  }
  return result;
}

}  // namespace eng
