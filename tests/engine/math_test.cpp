/*
 * Checks the vector, quaternion, matrix and scalar functions against values worked out by hand, or
 * against a second route to the same result, such as a matrix against the quaternion it was built
 * from. The rotation convention comes first, because the later expectations for looking, cameras
 * and projection rest on its signs and order. Small helpers compare within a tolerance and return
 * an assertion result that carries the values, so a failure shows them. The tests share constants
 * but no changing state, so they can run in any order.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "case_names.h"

namespace eng {
// Readable failure messages.
void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads have to stay in the
// namespace of the types they print.
void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
}  // namespace eng

namespace {

using eng::Color;
using eng::Matrix4x4;
using eng::Quaternion;
using eng::Rect;
using eng::Vector2;
using eng::Vector3;

const Vector3 kRight = Vector3::right();
const Vector3 kUp = Vector3::up();
const Vector3 kForward = Vector3::forward();

// Compares by the length of the difference, not per component, and with an absolute tolerance:
// large vectors get no extra slack.
testing::AssertionResult near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  if (Vector3::distance(a, b) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                     << ", " << b.y << ", " << b.z << ")";
}

// Compares on the circle: 359 and -1 count as the same angle, as their difference wraps to 0.
testing::AssertionResult sameAngle(float a, float b, float tolerance = 1e-3f) {
  if (std::fabs(eng::deltaAngle(a, b)) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << a << " vs " << b << " (mod 360)";
}

testing::AssertionResult isIdentity(const Matrix4x4& m, float tolerance = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(m(r, c) - (r == c ? 1.0f : 0.0f)) > tolerance)
        return testing::AssertionFailure() << "entry (" << r << ", " << c << ") = " << m(r, c);
  return testing::AssertionSuccess();
}

// ---- The rotation convention: what the game's tables were written for ----

struct RotationCase {
  const char* name;
  Quaternion rotation;
  Vector3 input;
  Vector3 expected;
};

// Prints the case's name; without this overload GoogleTest would dump the struct as raw bytes.
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

// Each row of the table below runs as a test of its own, so one wrong sign does not hide the
// results of the others.
class RotationConvention : public testing::TestWithParam<RotationCase> {};

TEST_P(RotationConvention, RotatesVectorAsTablesExpect) {
  const RotationCase& c = GetParam();
  EXPECT_TRUE(near(c.rotation * c.input, c.expected)) << c.name;
  // A matrix built from the rotation must agree with the quaternion, column by column.
  const Matrix4x4 m = Matrix4x4::trs(Vector3::zero(), c.rotation, Vector3::one());
  EXPECT_TRUE(near(m.multiplyVector(c.input), c.expected)) << c.name << " (matrix)";
  // The three axes pick out the three columns of the rotation part; the mixed vector then checks
  // that they add up with the right signs.
  for (const Vector3& v : {kRight, kUp, kForward, Vector3{1, -2, 3}})
    EXPECT_TRUE(near(m.multiplyVector(v), c.rotation * v)) << c.name << " (matrix)";
}

// "All three" traced: the roll takes right to up, the pitch takes up to forward, the yaw takes
// forward back to right. For "x before y", the pitch takes forward to down and the yaw leaves it
// there; with the yaw first the result would be right.
INSTANTIATE_TEST_SUITE_P(
    Math, RotationConvention,
    testing::Values(
        RotationCase{"+90 about y: forward to right", Quaternion::angleAxis(90, kUp), kForward,
                     kRight},
        RotationCase{"+90 about x: up to forward", Quaternion::angleAxis(90, kRight), kUp,
                     kForward},
        RotationCase{"+90 about z: right to up", Quaternion::angleAxis(90, kForward), kRight, kUp},
        RotationCase{"-90 about y: forward to left", Quaternion::angleAxis(-90, kUp), kForward,
                     -kRight},
        RotationCase{"+90 about x: forward to down", Quaternion::angleAxis(90, kRight), kForward,
                     -kUp},
        RotationCase{"180 about y: right to left", Quaternion::angleAxis(180, kUp), kRight,
                     -kRight},
        RotationCase{"axis length is ignored", Quaternion::angleAxis(90, kUp * 5.0f), kForward,
                     kRight},
        RotationCase{"euler yaw 90", Quaternion::euler(0, 90, 0), kForward, kRight},
        RotationCase{"euler pitch 90", Quaternion::euler(90, 0, 0), kUp, kForward},
        RotationCase{"euler roll 90", Quaternion::euler(0, 0, 90), kRight, kUp},
        RotationCase{"euler vector form", Quaternion::euler(Vector3{0, 90, 0}), kForward, kRight},
        // Order z, then x, then y: each case fails if its angles apply the other way round.
        RotationCase{"x before y", Quaternion::euler(90, 90, 0), kForward, -kUp},
        RotationCase{"z before y", Quaternion::euler(0, 90, 90), kRight, kUp},
        RotationCase{"z before x", Quaternion::euler(90, 0, 90), kRight, kForward},
        RotationCase{"all three", Quaternion::euler(90, 90, 90), kRight, kRight},
        RotationCase{"yaw -100", Quaternion::euler(0, -100, 0), kForward,
                     Vector3{std::sin(-100 * eng::kDeg2Rad), 0, std::cos(-100 * eng::kDeg2Rad)}}),
    test_names::byPrinter);

TEST(Math, EulerIsYawTimesPitchTimesRoll) {
  const Quaternion q = Quaternion::euler(30, -100, 45);
  // In a product the rightmost rotation acts first, so this is roll, then pitch, then yaw.
  const Quaternion composed = Quaternion::angleAxis(-100, kUp) * Quaternion::angleAxis(30, kRight) *
                              Quaternion::angleAxis(45, kForward);
  EXPECT_EQ(q, composed);
  EXPECT_TRUE(near(q * Vector3(1, 2, 3), composed * Vector3(1, 2, 3)));
}

TEST(Math, EulerAnglesRoundTripInRange) {
  // Every x lies strictly between -90 and 90. There the three angles are determined up to full
  // turns, so they can be compared one by one.
  const Vector3 cases[] = {
      {0, 0, 0},     {10, 20, 30},   {-30, -100, 45}, {89, 179, -179},
      {-89, 1, 359}, {45, 270, 180}, {0, -100, 0},    {5.64f, -2.184f, 77.78f}};
  for (const Vector3& e : cases) {
    const Vector3 back = Quaternion::euler(e).eulerAngles();
    for (float a : {back.x, back.y, back.z}) {
      // Results lie in [0, 360): an input of -100 comes back as 260, which is why the comparisons
      // below work modulo 360.
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    EXPECT_TRUE(sameAngle(back.x, e.x)) << "x of " << testing::PrintToString(e);
    EXPECT_TRUE(sameAngle(back.y, e.y)) << "y of " << testing::PrintToString(e);
    EXPECT_TRUE(sameAngle(back.z, e.z)) << "z of " << testing::PrintToString(e);
  }
  // Compares the plain number, since sameAngle would accept -100 here as well.
  EXPECT_NEAR(Quaternion::euler(0, -100, 0).eulerAngles().y, 260.0f, 1e-3f);
}

TEST(Math, EulerAnglesRebuildTheSameRotation) {
  // Outside x in [-90, 90] and at the poles the angles change but the rotation must not.
  const Quaternion cases[] = {
      Quaternion::euler(120, 30, 10),        Quaternion::euler(90, 40, 25),
      Quaternion::euler(-90, 40, 25),        Quaternion::euler(89.99f, 10, 0),
      Quaternion::angleAxis(73, {1, 2, -3}), Quaternion::angleAxis(180, {0, 1, 1}),
      Quaternion{0.5f, -0.5f, 0.5f, 0.5f}};
  for (const Quaternion& q : cases) {
    const Quaternion rebuilt = Quaternion::euler(q.eulerAngles());
    // Measures the turn left between the two rotations, in degrees, instead of comparing angles
    // that may differ.
    EXPECT_LT(Quaternion::angle(q, rebuilt), 0.05f) << testing::PrintToString(q);
  }
}

// ---- Building rotations ----

TEST(Math, LookRotation) {
  struct Case {
    Vector3 forward;
    Vector3 up;
  };
  // The directions are not all unit length, and the wanted up need not be perpendicular to them.
  // For forward (1, -1, 1) and up (0, 1, 0), the up that remains is (1, 2, 1) normalized, which is
  // at right angles to forward.
  const Case cases[] = {{kRight, kUp},           {-kForward, kUp},   {{1, -1, 1}, kUp},
                        {{0.3f, 0.2f, -2}, kUp}, {kForward, kRight}, {{2, 0, 0}, {0, 3, 0}}};
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
    const Vector3 f = c.forward.normalized();
    EXPECT_TRUE(near(q * kForward, f)) << testing::PrintToString(c.forward);
    // Up stays in the plane of forward and the wanted up, on its side.
    const Vector3 wantedUp = Vector3::projectOnPlane(c.up, f).normalized();
    EXPECT_TRUE(near(q * kUp, wantedUp)) << testing::PrintToString(c.forward);
  }
  EXPECT_TRUE(near(Quaternion::lookRotation(kRight) * kForward, kRight));
  EXPECT_NEAR(Quaternion::lookRotation(kRight).eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_TRUE(near(Quaternion::lookRotation(-kForward) * kRight, -kRight));
  // A zero direction gives no facing, so the result is no rotation instead of NaN from dividing by
  // a zero length.
  EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
  // Looking straight along up still turns forward onto it.
  EXPECT_TRUE(near(Quaternion::lookRotation(kUp) * kForward, kUp));
  EXPECT_TRUE(near(Quaternion::lookRotation(-kUp * 2.0f) * kForward, -kUp));
}

TEST(Math, FromToRotation) {
  // Opposite directions are the hard pairs: their cross product is zero and names no axis, yet a
  // half turn must come out. The last pair differs in length, which must not matter.
  const Vector3 pairs[][2] = {{kForward, kRight},     {kUp, {1, 1, 0}},
                              {kForward, -kForward},  {kUp, -kUp},
                              {kRight, -kRight},      {{1, 2, 3}, {-1, -2, -3}},
                              {{1, 2, 3}, {1, 2, 3}}, {{0, 0, 5}, {3, 0, 0}}};
  for (const auto& p : pairs) {
    const Quaternion q = Quaternion::fromToRotation(p[0], p[1]);
    EXPECT_TRUE(near(q * p[0].normalized(), p[1].normalized()))
        << testing::PrintToString(p[0]) << " -> " << testing::PrintToString(p[1]);
  }
  // Turning a horizontal direction around keeps it a turn about y.
  EXPECT_TRUE(near(Quaternion::fromToRotation(kForward, -kForward) * kUp, kUp));
  // With a zero vector on either side there is no direction to turn; this pins the from side to
  // identity.
  EXPECT_EQ(Quaternion::fromToRotation(Vector3::zero(), kUp), Quaternion::identity());
}

TEST(Math, QuaternionAngleInverseAndEquality) {
  const Quaternion yaw90 = Quaternion::angleAxis(90, kUp);
  EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), yaw90), 90.0f, 1e-3f);
  // A turn of 270 degrees equals one of -90, so the angle between rotations is the short way, 90.
  EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::angleAxis(270, kUp)), 90.0f,
              1e-3f);
  // The cosine of half this angle is about 1 - 4e-9, which rounds to exactly 1 in float. An arc
  // cosine of the dot product would give 0 here, so tiny angles need another route.
  EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::angleAxis(0.01f, kUp)), 0.01f,
              1e-4f);
  // Negating all four components gives the same rotation, so equality and angle must both ignore
  // the overall sign.
  const Quaternion minus{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
  EXPECT_EQ(yaw90, minus);
  EXPECT_NEAR(Quaternion::angle(yaw90, minus), 0.0f, 1e-3f);
  EXPECT_NE(yaw90, Quaternion::angleAxis(91, kUp));

  const Quaternion q = Quaternion::euler(20, 130, -40);
  EXPECT_EQ(Quaternion::inverse(q) * q, Quaternion::identity());
  EXPECT_TRUE(near(Quaternion::inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3)));
  // Zero quaternions and zero axes cannot be normalized; these three calls must fall back to
  // identity, so that callers never get NaN.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
  EXPECT_EQ(Quaternion::angleAxis(90, Vector3::zero()), Quaternion::identity());
  EXPECT_EQ(Quaternion::inverse(Quaternion(0, 0, 0, 0)), Quaternion::identity());
  EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
}

TEST(Math, SlerpLerpAndRotateTowards) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::angleAxis(90, kUp);
  EXPECT_EQ(Quaternion::slerp(a, b, 0.5f), Quaternion::angleAxis(45, kUp));
  EXPECT_NEAR(Quaternion::angle(a, Quaternion::slerp(a, b, 0.25f)), 22.5f, 1e-3f);
  // slerp clamps t to [0, 1], so 2 stops at b and -1 at a; the unclamped form goes on to 180
  // degrees.
  EXPECT_EQ(Quaternion::slerp(a, b, 2.0f), b);
  EXPECT_EQ(Quaternion::slerp(a, b, -1.0f), a);
  EXPECT_EQ(Quaternion::slerpUnclamped(a, b, 2.0f), Quaternion::angleAxis(180, kUp));
  // -b is the same rotation: the path must still be the short 90 degree one.
  const Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
  // The dot product of a and -b is negative, so one end has to be negated first. Otherwise the
  // halfway point would be 135 degrees the other way round.
  EXPECT_EQ(Quaternion::slerp(a, minusB, 0.5f), Quaternion::angleAxis(45, kUp));
  // At t = 0.5 lerp and slerp agree by symmetry. Elsewhere their angles differ, so the next check
  // on lerp looks at its length alone.
  EXPECT_EQ(Quaternion::lerp(a, minusB, 0.5f), Quaternion::angleAxis(45, kUp));
  EXPECT_NEAR(Quaternion::dot(Quaternion::lerp(a, b, 0.3f), Quaternion::lerp(a, b, 0.3f)), 1.0f,
              1e-5f);
  // Nearly equal rotations take the straight-line branch and stay unit length.
  const Quaternion tiny = Quaternion::angleAxis(0.5f, kRight);
  EXPECT_NEAR(Quaternion::angle(a, Quaternion::slerp(a, tiny, 0.5f)), 0.25f, 1e-3f);
  // Equal ends have an angle of zero, where the slerp weights would be 0 / 0.
  EXPECT_EQ(Quaternion::slerp(b, b, 0.3f), b);
  EXPECT_EQ(Quaternion::slerp(a, a, 0.3f), a);

  // The step is in degrees and is a limit: 30 of the 90 are turned, while 200 lands on b without
  // passing it.
  EXPECT_EQ(Quaternion::rotateTowards(a, b, 30.0f), Quaternion::angleAxis(30, kUp));
  EXPECT_EQ(Quaternion::rotateTowards(a, b, 200.0f), b);
  EXPECT_EQ(Quaternion::rotateTowards(b, b, 5.0f), b);
}

// ---- Vectors ----

TEST(Math, Vector3RotateTowardsTurnsByAtMostTheAngleAndStepsTheLength) {
  // An infinite length step lets the length reach the target's at once, so the angle can be
  // checked alone.
  constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  const Vector3 ahead{0, 0, 2};
  const Vector3 right{3, 0, 0};
  // 0.5 rad of the 90 degree turn, the length jumping to the target's.
  const Vector3 turned = Vector3::rotateTowards(ahead, right, 0.5f, kUnlimited);
  // Angles go in as radians here, unlike in the quaternion version: 0.5 rad is about 28.65
  // degrees, which leaves 61.35 of the 90.
  EXPECT_NEAR(Vector3::angle(ahead, turned), 0.5f * eng::kRad2Deg, 1e-3f);
  EXPECT_NEAR(Vector3::angle(turned, right), 90.0f - 0.5f * eng::kRad2Deg, 1e-3f);
  EXPECT_NEAR(turned.magnitude(), 3.0f, 1e-5f);
  // Enough angle lands on the target; a limited length moves by its delta only.
  EXPECT_EQ(Vector3::rotateTowards(ahead, right, 2.0f, kUnlimited), right);
  // 2 rad is about 115 degrees, more than enough for the turn, but the length goes from 2 to just
  // 2.25 of the wanted 3.
  EXPECT_NEAR(Vector3::rotateTowards(ahead, right, 2.0f, 0.25f).magnitude(), 2.25f, 1e-5f);
  // Opposite directions still turn by the step, about some perpendicular axis.
  const Vector3 back = Vector3::rotateTowards(ahead, -ahead, 0.3f, kUnlimited);
  // The axis is free for opposite vectors, so the test checks the angle turned and not where the
  // result points.
  EXPECT_NEAR(Vector3::angle(ahead, back), 0.3f * eng::kRad2Deg, 1e-3f);
  // A zero vector moves straight towards the other by the length delta.
  EXPECT_EQ(Vector3::rotateTowards(Vector3::zero(), right, 1.0f, 1.0f), Vector3(1, 0, 0));
}

TEST(Math, SignedAngleFollowsTheRotationSense) {
  struct Case {
    Vector3 from, to, axis;
    float degrees;
  };
  // Flipping the axis flips the sign, as the fifth case shows against the first. Lengths do not
  // count: forward against three times forward is 0.
  const Case cases[] = {{kForward, kRight, kUp, 90},      {kForward, -kRight, kUp, -90},
                        {kUp, kForward, kRight, 90},      {kRight, kUp, kForward, 90},
                        {kForward, kRight, -kUp, -90},    {kForward, {1, 0, -1}, kUp, 135},
                        {kForward, kForward * 3, kUp, 0}, {{0, 5, 5}, kForward, kRight, 45}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3::signedAngle(c.from, c.to, c.axis), c.degrees, 1e-3f)
        << testing::PrintToString(c.from) << " -> " << testing::PrintToString(c.to);
    // Agrees with what the same rotation does to the vector.
    if (c.degrees != 0) {
      EXPECT_TRUE(
          near(Quaternion::angleAxis(c.degrees, c.axis) * c.from.normalized(), c.to.normalized()));
    }
  }
  EXPECT_NEAR(Vector3::angle(kForward, -kForward), 180.0f, 1e-3f);
  // The cosine here is about 1 - 5e-7, some eight float steps below 1, so an arc cosine in float
  // would be too coarse for angles this small.
  EXPECT_NEAR(Vector3::angle(kForward, {0, 0.001f, 1}), 0.0573f, 1e-3f);
  EXPECT_EQ(Vector3::angle(Vector3::zero(), kUp), 0.0f);
  // In the plane, turning from right to up counts as positive.
  EXPECT_NEAR(Vector2::signedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector2::signedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-3f);
}

TEST(Math, Vector3Operations) {
  EXPECT_EQ(Vector3::cross(kRight, kUp), kForward);
  EXPECT_EQ(Vector3::cross(kUp, kForward), kRight);
  EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
  // Vectors this short have no usable direction and normalize to zero, not to (1, 0, 0).
  EXPECT_EQ(Vector3(5e-6f, 0, 0).normalized(), Vector3::zero());
  EXPECT_FLOAT_EQ(Vector3(1, 2, 2).magnitude(), 3.0f);
  EXPECT_TRUE(near(Vector3::projectOnPlane({1, 2, 3}, kUp * 4.0f), {1, 0, 3}));
  // The axis has length 4, so its length must cancel out: the dot product 8 over the squared
  // length 16 is 0.5, and 0.5 * 4 gives 2.
  EXPECT_TRUE(near(Vector3::project({1, 2, 3}, kUp * 4.0f), {0, 2, 0}));
  EXPECT_EQ(Vector3::project({1, 2, 3}, Vector3::zero()), Vector3::zero());
  EXPECT_TRUE(near(Vector3::reflect({1, -1, 0}, kUp), {1, 1, 0}));
  // The length is 5, so a limit of 2.5 halves each component; shorter vectors, as in the next
  // check, are left alone.
  EXPECT_TRUE(near(Vector3::clampMagnitude({0, 3, 4}, 2.5f), {0, 1.5f, 2}));
  EXPECT_EQ(Vector3::clampMagnitude({0, 3, 4}, 10), Vector3(0, 3, 4));
  EXPECT_EQ(Vector3::lerp({0, 0, 0}, {10, 0, 0}, 1.5f), Vector3(10, 0, 0));
  EXPECT_EQ(Vector3::lerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), Vector3(15, 0, 0));
  EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, {0, 0, 10}, 3), Vector3(0, 0, 3));
  EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, {0, 0, 10}, 30), Vector3(0, 0, 10));
  EXPECT_EQ(Vector3::scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
  // Works component by component, so the result can mix both inputs and equal neither.
  EXPECT_EQ(Vector3::min({1, 5, 3}, {2, 0, 3}), Vector3(1, 0, 3));
  EXPECT_EQ(Vector3::max({1, 5, 3}, {2, 0, 3}), Vector3(2, 5, 3));
  // Equality tolerance: distance below 1e-5.
  EXPECT_EQ(Vector3(1, 0, 0), Vector3(1 + 5e-6f, 0, 0));
  EXPECT_NE(Vector3(1, 0, 0), Vector3(1 + 2e-5f, 0, 0));
}

TEST(Math, RectAndColor) {
  // The last two numbers are width and height, not a corner: the far corner is (1 + 4, 2 + 6).
  const Rect r{1, 2, 4, 6};
  EXPECT_EQ(r.min(), Vector2(1, 2));
  EXPECT_EQ(r.max(), Vector2(5, 8));
  EXPECT_EQ(r.center(), Vector2(3, 5));
  EXPECT_TRUE(r.contains({1, 2}));
  EXPECT_TRUE(r.contains({4.9f, 7.9f}));
  EXPECT_FALSE(r.contains({5, 5}));  // max edge belongs to the next rect
  EXPECT_FALSE(r.contains({0.9f, 5}));
  // A negative size puts max below min, so no point can lie inside; the corners are not swapped.
  EXPECT_FALSE(Rect(0, 0, -2, -2).contains({-1, -1}));

  EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color::gray());
  EXPECT_EQ(Color::lerp(Color::red(), Color::blue(), 3.0f), Color::blue());
  // Sums are not clamped: both alphas are 1, so the result has alpha 2.
  EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
  EXPECT_EQ(Color::clear().a, 0.0f);
  // Colours multiply channel by channel, so what remains is the green that both share.
  EXPECT_EQ(Color::yellow() * Color::cyan(), Color::green());
}

// ---- Matrices ----

TEST(Math, MatrixInverseTimesMatrixIsIdentity) {
  const Matrix4x4 cases[] = {
      Matrix4x4::identity(),
      Matrix4x4::trs({1, 2, 3}, Quaternion::euler(10, 20, 30), {1, 1, 1}),
      Matrix4x4::trs({-5, 0.5f, 100}, Quaternion::euler(-70, 200, 5), {2, 0.5f, 3}),
      Matrix4x4::perspective(60, 16.0f / 9.0f, 0.3f, 1000),
      Matrix4x4::ortho(-4, 4, -3, 3, 0.1f, 50),
      Matrix4x4::perspective(45, 1.5f, 0.1f, 100) *
          Matrix4x4::worldToCamera({3, 1.6f, -8}, Quaternion::euler(15, 40, 0)),
  };
  for (const Matrix4x4& m : cases) {
    // Both orders are checked, with rigid, unevenly scaled, projecting and combined matrices, so a
    // shortcut that suits rotation and translation alone would fail.
    EXPECT_TRUE(isIdentity(m.inverse() * m));
    EXPECT_TRUE(isIdentity(m * m.inverse()));
  }
  // A y scale of 0 flattens space and makes the determinant zero. There is no inverse, and an
  // all-zero matrix is returned to say so.
  Matrix4x4 singular = Matrix4x4::trs({1, 2, 3}, Quaternion::identity(), {1, 0, 1});
  for (float v : singular.inverse().m) EXPECT_EQ(v, 0.0f);
  EXPECT_TRUE(isIdentity(cases[2].transpose().transpose() * cases[2].inverse()));
}

TEST(Math, MatrixTransformsPointsAndDirections) {
  const Vector3 pos{1, 2, 3};
  const Quaternion rot = Quaternion::euler(0, 90, 0);
  const Matrix4x4 m = Matrix4x4::trs(pos, rot, {2, 2, 2});
  // Scale, then rotate, then move.
  EXPECT_TRUE(near(m.multiplyPoint3x4(kForward), pos + kRight * 2.0f));
  // multiplyPoint divides by w, which is 1 for this matrix, so both forms agree; they part for
  // projections.
  EXPECT_TRUE(near(m.multiplyPoint(kForward), pos + kRight * 2.0f));
  // A direction takes the scale and rotation but not the translation.
  EXPECT_TRUE(near(m.multiplyVector(kForward), kRight * 2.0f));
  // Column-major storage: the translation sits in m[12..14] for OpenGL.
  EXPECT_EQ(m.m[12], 1.0f);
  EXPECT_EQ(m.m[13], 2.0f);
  EXPECT_EQ(m.m[14], 3.0f);
  // A * B applies B first.
  const Matrix4x4 move = Matrix4x4::trs({0, 0, 5}, Quaternion::identity(), Vector3::one());
  const Matrix4x4 turn = Matrix4x4::trs(Vector3::zero(), rot, Vector3::one());
  // The origin first moves to (0, 0, 5) and is then swung onto (5, 0, 0). In the other order the
  // turn leaves the origin in place, and just the move shows.
  EXPECT_TRUE(near((turn * move).multiplyPoint(Vector3::zero()), {5, 0, 0}));
  EXPECT_TRUE(near((move * turn).multiplyPoint(Vector3::zero()), {0, 0, 5}));
}

TEST(Math, WorldToCameraPutsWhatTheCameraSeesOnPlusZ) {
  const Vector3 cameraPos{10, 2, -4};
  const Quaternion cameraRot = Quaternion::euler(0, 90, 0);  // looking along +x
  const Matrix4x4 view = Matrix4x4::worldToCamera(cameraPos, cameraRot);
  EXPECT_TRUE(near(view.multiplyPoint3x4(cameraPos), Vector3::zero()));
  EXPECT_TRUE(near(view.multiplyPoint3x4(cameraPos + kRight * 5.0f), {0, 0, 5}));
  EXPECT_TRUE(near(view.multiplyPoint3x4(cameraPos + kUp), {0, 1, 0}));
  // Facing along +x with y up, the camera has world -z on its right, so 3 units that way become x
  // = 3.
  EXPECT_TRUE(near(view.multiplyPoint3x4(cameraPos - kForward * 3.0f), {3, 0, 0}));  // on its right
  // The view matrix undoes the camera's placement, so it has to be the inverse of the unscaled
  // trs.
  EXPECT_TRUE(isIdentity(view * Matrix4x4::trs(cameraPos, cameraRot, Vector3::one())));
}

TEST(Math, PerspectiveMapsViewFrustumToClipCube) {
  const float fov = 60, aspect = 2, nearZ = 0.5f, farZ = 100;
  const Matrix4x4 p = Matrix4x4::perspective(fov, aspect, nearZ, farZ);
  // Half the visible height at distance 1: tan 30 is about 0.577. At distance 10 the edges are
  // therefore about 5.77 up and 11.55 to the side, as the aspect is 2.
  const float halfH = std::tan(fov * 0.5f * eng::kDeg2Rad);
  struct Case {
    Vector3 view;
    Vector3 ndc;
  };
  // The near plane maps to depth -1 and the far plane to 1. The last two cases take their depth
  // from the matrix itself, so they test x and y.
  const Case cases[] = {
      {{0, 0, nearZ}, {0, 0, -1}},
      {{0, 0, farZ}, {0, 0, 1}},
      {{halfH * aspect * 10, halfH * 10, 10}, {1, 1, p.multiplyPoint({0, 0, 10}).z}},
      {{-halfH * aspect * 10, -halfH * 5, 10}, {-1, -0.5f, p.multiplyPoint({0, 0, 10}).z}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(near(p.multiplyPoint(c.view), c.ndc)) << testing::PrintToString(c.view);
  // Depth grows with distance; clip w is the view distance.
  EXPECT_LT(p.multiplyPoint({0, 0, 10}).z, p.multiplyPoint({0, 0, 50}).z);
  EXPECT_FLOAT_EQ((p * eng::Vector4(1, 1, 7, 1)).w, 7.0f);

  // Through a camera: a point straight ahead lands mid-screen, one to its right at x > 0.
  const Matrix4x4 viewProj = p * Matrix4x4::worldToCamera({0, 1, 0}, Quaternion::euler(0, 90, 0));
  EXPECT_TRUE(near(viewProj.multiplyPoint({20, 1, 0}), {0, 0, p.multiplyPoint({0, 0, 20}).z}));
  // The camera looks along +x, so a smaller z lies to its right and must land on the right half of
  // the screen.
  EXPECT_GT(viewProj.multiplyPoint({20, 1, -1}).x, 0.0f);

  // Without perspective, depth is linear as well: the middle of the box, (4, 2, 11), lands exactly
  // on zero.
  const Matrix4x4 o = Matrix4x4::ortho(0, 8, -1, 5, 1, 21);
  EXPECT_TRUE(near(o.multiplyPoint({8, 5, 21}), {1, 1, 1}));
  EXPECT_TRUE(near(o.multiplyPoint({0, -1, 1}), {-1, -1, -1}));
  EXPECT_TRUE(near(o.multiplyPoint({4, 2, 11}), {0, 0, 0}));
}

// ---- Scalar helpers ----

TEST(Math, AngleHelpers) {
  struct Case {
    float current, target, delta;
  };
  // The result lies in (-180, 180]: a half turn comes out as +180 from either side, and 181
  // becomes -179.
  const Case cases[] = {{10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {0, -180, 180},
                        {0, 540, 180},  {-720, 30, 30}, {90, 90, 0},   {0, 181, -179}};
  for (const Case& c : cases) EXPECT_NEAR(eng::deltaAngle(c.current, c.target), c.delta, 1e-3f);
  EXPECT_TRUE(sameAngle(eng::lerpAngle(350, 10, 0.5f), 0));
  // From 350 the short way to 10 leads up through 360, so a step of 5 gives 355; a step of 50
  // stops on the target.
  EXPECT_TRUE(sameAngle(eng::moveTowardsAngle(350, 10, 5), 355));
  EXPECT_TRUE(sameAngle(eng::moveTowardsAngle(350, 10, 50), 10));
}

TEST(Math, ScalarHelpers) {
  // Zero counts as positive, so sign never returns 0.
  EXPECT_EQ(eng::sign(0.0f), 1.0f);
  EXPECT_EQ(eng::sign(-0.1f), -1.0f);
  // Wraps upwards for negative input: -1 becomes 2, where a plain remainder would give -1.
  EXPECT_FLOAT_EQ(eng::repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(eng::repeat(7.5f, 3), 1.5f);
  // Runs up to 3 and then back by the remaining 1, which gives 2.
  EXPECT_FLOAT_EQ(eng::pingPong(4, 3), 2);
  EXPECT_FLOAT_EQ(eng::pingPong(1, 3), 1);
  EXPECT_FLOAT_EQ(eng::inverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(eng::inverseLerp(10, 20, 30), 1);
  // An empty range would divide 0 by 0; the answer is 0 instead.
  EXPECT_FLOAT_EQ(eng::inverseLerp(5, 5, 5), 0);
  EXPECT_FLOAT_EQ(eng::lerp(0, 10, -1), 0);
  // The step is a distance, so it stays positive even when moving down.
  EXPECT_FLOAT_EQ(eng::moveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(eng::moveTowards(0, -2, 3), -2);
  EXPECT_FLOAT_EQ(eng::smoothStep(0, 10, 0.5f), 5);
  // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625, scaled by 10; a straight blend would give
  // 2.5.
  EXPECT_FLOAT_EQ(eng::smoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_TRUE(eng::approximately(1.0f, 1.0f + 1e-7f));
  // The tolerance grows with the values: 0.5 passes at a million, while 0.001 fails at 1.
  EXPECT_TRUE(eng::approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(eng::approximately(1.0f, 1.001f));
}

TEST(Math, SmoothDampReachesTargetWithoutOvershoot) {
  const float dt = 0.02f;
  // smoothDamp updates velocity through the reference and needs it again on the next call, so it
  // must be kept between steps and reset before a new run.
  float value = 0, velocity = 0;
  float maxSeen = 0;
  for (int step = 0; step < 200; ++step) {  // 4 s against a smooth time of 0.3 s
    value = eng::smoothDamp(value, 10, velocity, 0.3f, dt);
    maxSeen = std::fmax(maxSeen, value);
  }
  EXPECT_NEAR(value, 10, 1e-3f);
  EXPECT_LE(maxSeen, 10.0f);
  EXPECT_NEAR(velocity, 0, 1e-2f);

  // The speed cap holds: 2 units per second covers 10 units in no less than 5 s.
  value = 0;
  velocity = 0;
  for (int step = 0; step < 200; ++step) {
    const float before = value;
    value = eng::smoothDamp(value, 10, velocity, 0.3f, dt, 2.0f);
    // At 2 units per second a step of 0.02 s covers at most 0.04; the one percent is room for
    // rounding.
    EXPECT_LE(value - before, 2.0f * dt * 1.01f);
  }
  // 200 steps are 4 s, so the cap allows about 8 of the 10 units.
  EXPECT_LT(value, 8.1f);

  // Arriving fast, or with a frame long against the smooth time, it stops on the target.
  struct Start {
    float velocity, smoothTime, dt;
  };
  // At 100 units per second a step covers 2 units, so without braking the first case would pass 10
  // within a few steps. In the last, one frame is 2.5 times the smooth time.
  for (const Start& start :
       {Start{100, 0.3f, 0.02f}, Start{0, 0.05f, 0.1f}, Start{30, 0.1f, 0.25f}}) {
    value = 0;
    velocity = start.velocity;
    for (int step = 0; step < 100; ++step) {
      value = eng::smoothDamp(value, 10, velocity, start.smoothTime, start.dt);
      // ASSERT ends the test at the first overshoot, so a failure is not repeated for every later
      // step.
      ASSERT_LE(value, 10.0f) << "velocity " << start.velocity << " dt " << start.dt;
    }
    EXPECT_NEAR(value, 10, 1e-3f);
  }

  Vector3 pos{0, 0, 0}, vel{0, 0, 0};
  const Vector3 goal{3, -4, 12};
  for (int step = 0; step < 200; ++step) {
    const Vector3 next = eng::smoothDamp(pos, goal, vel, 0.3f, dt);
    // The distance to the goal may not grow from one step to the next, which rules out overshoot
    // in any direction, not just along one axis.
    EXPECT_LE(Vector3::distance(next, goal), Vector3::distance(pos, goal) + 1e-5f);
    pos = next;
  }
  EXPECT_TRUE(near(pos, goal, 1e-3f));
  pos = Vector3::zero();
  vel = Vector3{0, 0, 100};
  for (int step = 0; step < 50; ++step) {
    pos = eng::smoothDamp(pos, {0, 0, 10}, vel, 0.3f, dt);
    ASSERT_LE(pos.z, 10.0f);
  }
  pos = Vector3::zero();
  vel = Vector3::zero();
  for (int step = 0; step < 50; ++step) {
    const Vector3 next = eng::smoothDamp(pos, goal, vel, 0.3f, dt, 2.0f);
    // The cap applies to the length of the whole move; capping each axis on its own would let a
    // diagonal go faster.
    EXPECT_LE(Vector3::distance(pos, next), 2.0f * dt * 1.01f);
    pos = next;
  }
  // A zero step moves nothing.
  EXPECT_EQ(eng::smoothDamp(Vector3{1, 1, 1}, goal, vel, 0.3f, 0.0f), Vector3(1, 1, 1));
}

}  // namespace
