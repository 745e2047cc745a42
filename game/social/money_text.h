#pragma once
// Sums of money as the floating texts show them, in the language of the
// moment: English in dollars with the cents as a decimal ("$1.2", "$0.05",
// "$10"), Chinese in yen, the count of cents itself ("120日元"). Prompts
// show whole dollars instead and build their own text.
#include <string>

namespace game {

// `sign` ("+" or "-") followed by the amount of `cents` (not negative).
std::string signedMoneyText(const char* sign, int cents);

}  // namespace game
