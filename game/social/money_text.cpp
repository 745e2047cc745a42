/*
 * Turns cents into signed text: 250 with "+" gives "+$2.5" in English, the trailing zero dropped,
 * and "+250日元" otherwise.
 */
#include "game/social/money_text.h"

#include "game/manager/main.h"

namespace game {

std::string signedMoneyText(const char* sign, int cents) {
  std::string text = sign;
  if (!Main::English) {
    text += std::to_string(cents);
    text += "日元";
    return text;
  }
  text += "$";
  text += std::to_string(cents / 100);
  int rest = cents % 100;
  if (rest != 0) {
    text += ".";
    if (rest % 10 == 0) rest /= 10;
    else if (rest < 10) text += "0";
    text += std::to_string(rest);
  }
  return text;
}

}  // namespace game
