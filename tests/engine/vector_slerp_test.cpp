/*
 * Checks spherical interpolation between two vectors: the direction turns by the share t of the
 * angle while the length runs linearly between the two lengths. Further cases take ends that leave
 * no unique plane to turn in, namely parallel, opposite and zero vectors, and values of t outside
 * 0 to 1. Results are compared component by component through expectNear, or by length and angle
 * where that is what matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/vector.h"

namespace {

using eng::Vector3;

void expectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(VectorSlerpTest, QuarterTurnKeepsTheLengthAndTurnsByTheAngle) {
  const Vector3 halfway = Vector3::slerp(Vector3::right(), Vector3::forward(), 0.5f);
  expectNear(halfway, Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f)));
  // A fifth of 90 degrees is 18, so the angle has to grow evenly with t; normalising a linear
  // blend would give about 14.
  EXPECT_NEAR(Vector3::angle(Vector3::right(), Vector3::slerp(Vector3::right(), Vector3::forward(), 0.2f)), 18.0f,
              1e-3f);
  expectNear(Vector3::slerp(Vector3::right(), Vector3::forward(), 0), Vector3::right());
  expectNear(Vector3::slerp(Vector3::right(), Vector3::forward(), 1), Vector3::forward());
}

TEST(VectorSlerpTest, LengthsInterpolateLinearly) {
  const Vector3 from(0, 2, 0);
  const Vector3 to(4, 0, 0);
  for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    SCOPED_TRACE(t);
    const Vector3 v = Vector3::slerp(from, to, t);
    // From length 2 to length 4: at t = 0.25 the length is 2.5 and the angle 22.5 degrees.
    EXPECT_NEAR(v.magnitude(), 2 + 2 * t, 1e-4f);
    EXPECT_NEAR(Vector3::angle(from, v), 90 * t, 1e-2f);
  }
}

TEST(VectorSlerpTest, ParallelVectorsMoveInAStraightLine) {
  expectNear(Vector3::slerp(Vector3(0, 1, 0), Vector3(0, 3, 0), 0.5f), Vector3(0, 2, 0));
  expectNear(Vector3::slerp(Vector3(1, 1, 0), Vector3(1, 1, 0), 0.7f), Vector3(1, 1, 0));
}

TEST(VectorSlerpTest, OppositeVectorsTurnThroughAPerpendicular) {
  const Vector3 from(0, 0, 2);
  const Vector3 halfway = Vector3::slerp(from, -from, 0.5f);
  EXPECT_NEAR(halfway.magnitude(), 2, 1e-4f);
  EXPECT_NEAR(Vector3::dot(halfway, from), 0, 1e-4f);
  expectNear(Vector3::slerp(from, -from, 1), -from);
  // A second axis matters because a perpendicular derived from one fixed axis vanishes for vectors
  // along that axis.
  const Vector3 alongX = Vector3::slerp(Vector3::right(), Vector3::left(), 0.5f);
  EXPECT_NEAR(alongX.magnitude(), 1, 1e-4f);
  EXPECT_NEAR(alongX.x, 0, 1e-4f);
}

TEST(VectorSlerpTest, AZeroVectorAtEitherEndInterpolatesLinearly) {
  expectNear(Vector3::slerp(Vector3::zero(), Vector3(0, 0, 4), 0.25f), Vector3(0, 0, 1));
  expectNear(Vector3::slerp(Vector3(2, 0, 0), Vector3::zero(), 0.5f), Vector3(1, 0, 0));
  expectNear(Vector3::slerp(Vector3::zero(), Vector3::zero(), 0.5f), Vector3::zero());
}

TEST(VectorSlerpTest, TIsClampedUnlessUnclamped) {
  expectNear(Vector3::slerp(Vector3::right(), Vector3::forward(), 2), Vector3::forward());
  expectNear(Vector3::slerp(Vector3::right(), Vector3::forward(), -1), Vector3::right());
  // Beyond the end the turn goes on: twice a quarter turn is a half turn.
  expectNear(Vector3::slerpUnclamped(Vector3::right(), Vector3::forward(), 2), Vector3::left());
  // Parallel ends extrapolate along their line: 1 + (-1) * (2 - 1) = 0.
  expectNear(Vector3::slerpUnclamped(Vector3(0, 1, 0), Vector3(0, 2, 0), -1), Vector3(0, 0, 0));
}

}  // namespace
