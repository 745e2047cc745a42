#pragma once
// Numbers as the player sees them, the same on every machine (no locale: the
// decimal mark is always ".", no digit grouping).
//
// Rounding follows the game's original number texts: a float is first taken
// to 7 significant decimal digits (a double to 15), then rounded half away from
// zero at the requested place, so 0.25f with one decimal is "0.3" and 2.5 with
// none is "3". A result that rounds to zero never carries a minus sign
// ("-0.04" with one decimal is "0.0"). Not-a-number reads "NaN", infinities
// "Infinity" and "-Infinity".
#include <cstdint>
#include <string>

namespace eng {

// Fixed decimals: formatFixed(v, 1) is the "F1" and "0.0" text ("1.5", "0.0",
// "12.0"), formatFixed(v, 0) the "F0" text. `decimals` is clamped to 0..15.
std::string formatFixed(float value, int decimals);
std::string formatFixed(double value, int decimals);

// The default text of a float: up to 7 significant digits without trailing
// zeros ("1.5", "3", "0.1", "0.0001"); below 1e-4 or from 1e7 on in exponent
// form with a signed two-digit exponent ("1E-05", "1.234568E+07").
std::string formatFloat(float value);

// An integer with at least `digits` digits, zero-filled on the left: the
// "0000" text ("0042", "12345", "-0007"). `digits` is clamped to 1..19.
std::string formatZeroPadded(std::int64_t value, int digits);

}  // namespace eng
