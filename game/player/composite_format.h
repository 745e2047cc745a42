#pragma once
// The HUD's composite number texts: "{i}" stands for argument i in its
// default form, "{i:fN}" (or "FN") for argument i with N decimals. Numbers
// read as eng::formatFixed and eng::formatFloat give them, so the lines look
// the same on every machine. A placeholder that names no argument, or is not
// closed, is copied as it stands.
#include <initializer_list>
#include <string>
#include <string_view>

namespace game {

// One argument: an integer prints as its digits, a float in its default form
// unless the placeholder asks for decimals.
struct FormatArg {
  FormatArg(int v) : isInt(true), i(v) {}
  FormatArg(float v) : f(v) {}
  bool isInt = false;
  int i = 0;
  float f = 0;
};

std::string compositeFormat(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace game
