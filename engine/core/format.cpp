/*
 * Turns numbers into text by way of a decimal digit string. toDigits reduces a float or double to
 * its significant digits, roundAt rounds that string at the wanted place, and fixedText prints it,
 * asking digitAt for zeros the string does not hold. formatFloat prints the digits without the
 * second rounding, and formatZeroPadded works on integers alone.
 */
#include "engine/core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {
namespace {

// A finite number as significant digits: value = 0.digits x 10^scale. Zero has
// no digits.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  // Number of digits before the decimal point: 12.5 is "125" with scale 2, 0.05 is "5" with scale
  // -1.
  int scale = 0;
};

template <class F>
DecimalDigits toDigits(F value, int precision) {
  DecimalDigits d;
  d.negative = std::signbit(value);
  if (value == 0) return d;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  int exponent = 0;
  // from_chars does not accept a leading plus sign, so it is stepped over; a minus is read.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  d.scale = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps the digits before position `keep` (counted from the first significant
// digit), rounding half away from zero; drops trailing zeros. A number that
// rounds away entirely becomes an unsigned zero.
void roundAt(DecimalDigits& d, int keep) {
  if (keep < 0) keep = -1;  // below the first digit: nothing survives, no round-up possible
  // Nothing to drop; this also keeps the index below in bounds.
  if (keep >= static_cast<int>(d.digits.size())) return;
  int end = std::max(keep, 0);
  // A run of nines before the cut carries left: 9.96 with one decimal is "996" with keep 2, both
  // nines roll over, and it becomes "1" with scale 2, printed as "10.0".
  if (keep >= 0 && d.digits[static_cast<std::size_t>(keep)] >= '5') {
    while (end > 0 && d.digits[static_cast<std::size_t>(end - 1)] == '9') --end;
    if (end > 0) {
      ++d.digits[static_cast<std::size_t>(end - 1)];
    } else {
      ++d.scale;
      d.digits = "1";
      end = 1;
    }
  } else {
    while (end > 0 && d.digits[static_cast<std::size_t>(end - 1)] == '0') --end;
  }
  d.digits.resize(static_cast<std::size_t>(end));
  if (d.digits.empty()) d = DecimalDigits{};
}

// Positions outside the string are zeros: 0.05 with two decimals reads positions -1 and 0, giving
// "05".
char digitAt(const DecimalDigits& d, int position) {
  return position >= 0 && position < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(position)]
                                                                       : '0';
}

template <class F>
std::string nonFiniteText(F value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

template <class F>
std::string fixedText(F value, int decimals, int precision) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  decimals = std::clamp(decimals, 0, 15);
  DecimalDigits d = toDigits(value, precision);
  // Adding the scale turns a decimal place into a digit position: 12.34 with one decimal keeps 3
  // digits.
  roundAt(d, d.scale + decimals);
  std::string out;
  // An input of -0.0 also arrives here negative but without digits.
  if (d.negative && !d.digits.empty()) out += '-';
  if (d.scale <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < d.scale; ++i) out += digitAt(d, i);
  }
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += digitAt(d, d.scale + i);
  }
  return out;
}

}  // namespace

std::string formatFixed(float value, int decimals) { return fixedText(value, decimals, 7); }
std::string formatFixed(double value, int decimals) { return fixedText(value, decimals, 15); }

std::string formatFloat(float value) {
  constexpr int kPrecision = 7;
  if (!std::isfinite(value)) return nonFiniteText(value);
  DecimalDigits d = toDigits(value, kPrecision);
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  const bool exponentForm = d.scale > kPrecision || d.scale < -3;
  const int intDigits = exponentForm ? 1 : d.scale;
  if (intDigits > 0) {
    for (int i = 0; i < intDigits; ++i) out += digitAt(d, i);
  } else {
    out += '0';
  }
  const int digitCount = static_cast<int>(d.digits.size());
  if (digitCount > intDigits) {
    out += '.';
    // 0.001 has scale -2, so two zeros go before its digit.
    for (int i = intDigits; i < 0; ++i) out += '0';
    for (int i = std::max(intDigits, 0); i < digitCount; ++i) out += d.digits[static_cast<std::size_t>(i)];
  }
  if (exponentForm) {
    const int exponent = d.scale - 1;
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  }
  return out;
}

std::string formatZeroPadded(std::int64_t value, int digits) {
  // An int64 magnitude has at most 19 digits; the sign is not counted.
  digits = std::clamp(digits, 1, 19);
  // The magnitude as unsigned, so the most negative value has one too.
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string number = std::to_string(magnitude);
  if (static_cast<int>(number.size()) < digits) number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
  return value < 0 ? "-" + number : number;
}

}  // namespace eng
