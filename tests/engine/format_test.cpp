// Numbers shown to the player: fixed decimals, default float text and
// zero-padded integers, independent of the machine's locale.
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace eng;

namespace {

// One row of the table below: formatFixed(value, decimals) has to give exactly text.
struct FixedCase {
  float value;
  int decimals;
  const char* text;
};

TEST(NumberFormat, FixedDecimals) {
  const FixedCase cases[] = {
      {1.5f, 1, "1.5"},
      {0.0f, 1, "0.0"},
      {12.0f, 1, "12.0"},
      {0.2f, 1, "0.2"},
      {1.3f, 1, "1.3"},
      {59.94f, 1, "59.9"},
      {59.96f, 1, "60.0"},
      {9.96f, 1, "10.0"},
      // Halves round away from zero on the 7-digit value, not on the binary one.
      {0.25f, 1, "0.3"},
      {0.35f, 1, "0.4"},
      {-0.25f, 1, "-0.3"},
      {2.5f, 0, "3"},
      {0.5f, 0, "1"},
      {1.5f, 0, "2"},
      {-2.5f, 0, "-3"},
      {0.125f, 2, "0.13"},
      // Sums of 0.1 steps as the camera-speed button makes them.
      {0.2f + 0.1f + 0.1f + 0.1f, 1, "0.5"},
      {0.04f, 1, "0.0"},
      {-0.04f, 1, "0.0"},
      {-0.0f, 1, "0.0"},
      {0.05f, 1, "0.1"},
      {0.004f, 2, "0.00"},
      {123456.7f, 1, "123456.7"},
      {1e20f, 1, "100000000000000000000.0"},
      {3.14159f, 3, "3.142"},
      {99.5f, 0, "100"},
      {60.0f, 0, "60"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
}

TEST(NumberFormat, FixedDecimalsOfDoubles) {
  EXPECT_EQ(formatFixed(59.95, 1), "60.0");  // 59.95 is 59.9500000000000028...: 15 digits give the tie
  // The sum is 0.30000000000000004 in binary; the stray last digit is gone once 15 digits are
  // kept.
  EXPECT_EQ(formatFixed(0.1 + 0.2, 1), "0.3");
  EXPECT_EQ(formatFixed(1234567.891, 2), "1234567.89");
  EXPECT_EQ(formatFixed(-0.01, 1), "0.0");
}

// Up to 7 significant digits with trailing zeros dropped. Exponent form starts at 1E+07 and below
// 0.0001, with at least two exponent digits: 1234567 stays plain, while 12345678 rounds to
// 1.234568E+07.
TEST(NumberFormat, DefaultFloatText) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.5f, "1.5"},
      {3.0f, "3"},
      {0.1f, "0.1"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {-2.25f, "-2.25"},
      {0.7f, "0.7"},
      {0.2f + 0.1f, "0.3"},
      {1.0f / 3.0f, "0.3333333"},
      {100.0f, "100"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1.5e-7f, "1.5E-07"},
      {3.4028235e38f, "3.402823E+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFloat(c.value), c.text) << c.value;
}

TEST(NumberFormat, NotANumberAndInfinity) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(formatFloat(std::nanf("")), "NaN");
  EXPECT_EQ(formatFloat(inf), "Infinity");
  // The decimals have no effect on infinity, but its sign is kept.
  EXPECT_EQ(formatFixed(-inf, 1), "-Infinity");
}

// The digit count is a minimum and leaves out the sign: -7 with 4 digits gives "-0007", and 12345
// is not cut. The smallest int64 is in the table because its magnitude, 9223372036854775808, is
// one more than the type can hold, so plain negation would overflow.
TEST(NumberFormat, ZeroPadded) {
  const struct {
    std::int64_t value;
    int digits;
    const char* text;
  } cases[] = {
      {0, 4, "0000"},    {7, 4, "0007"},      {42, 4, "0042"},
      {1234, 4, "1234"}, {12345, 4, "12345"}, {-7, 4, "-0007"},
      {9999, 4, "9999"}, {5, 1, "5"},         {std::numeric_limits<std::int64_t>::min(), 4, "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatZeroPadded(c.value, c.digits), c.text) << c.value;
}

}  // namespace
