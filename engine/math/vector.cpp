#include "engine/math/vector.h"

namespace eng {

Vector3 Vector3::slerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float lengthA = a.magnitude();
  const float lengthB = b.magnitude();
  if (lengthA < kVectorNormalizeMin || lengthB < kVectorNormalizeMin) return lerpUnclamped(a, b, t);
  const Vector3 from = a / lengthA;
  const Vector3 to = b / lengthB;
  // atan2 keeps small angles exact where acos of a dot near 1 would not.
  const float cosAngle = dot(from, to);
  const float angle = std::atan2(cross(from, to).magnitude(), cosAngle);
  if (angle < 1e-5f) return lerpUnclamped(a, b, t);
  // The unit vector perpendicular to `from` in the plane of the turn; for
  // opposite vectors any perpendicular will do, taken from the axis `from`
  // is least aligned with.
  Vector3 across = to - from * cosAngle;
  if (across.sqrMagnitude() < 1e-10f) {
    const Vector3 helper = std::fabs(from.x) < 0.9f ? right() : up();
    across = cross(from, helper);
  }
  across = across.normalized();
  const float turned = angle * t;
  const float length = lengthA + (lengthB - lengthA) * t;
  return (from * std::cos(turned) + across * std::sin(turned)) * length;
}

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
