#pragma once
// Parameterised cases read as what they check. A case type gets a printer
// (PrintTo) that writes a short sentence; gtest shows it as the case's
// GetParam() (instead of the bytes of the object), and byPrinter makes it the
// case's name too, every run of characters other than letters and digits
// becoming one "_":
//
//   void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.what; }
//   INSTANTIATE_TEST_SUITE_P(DayClock, ZombieWave, testing::Values(...), test_names::byPrinter);
//   // DayClock/ZombieWave.ArrivalsAreCappedByTheDay/day_0_caps_at_5_one_of_three
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace test_names {

inline std::string asTestName(const std::string& words) {
  std::string name;
  for (const char ch : words) {
    if (std::isalnum(static_cast<unsigned char>(ch)))
      name += ch;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

struct ByPrinter {
  template <class Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    return asTestName(testing::PrintToString(info.param));
  }
};
inline constexpr ByPrinter byPrinter{};

}  // namespace test_names
