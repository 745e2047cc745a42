/*
 * Expands placeholders in one pass from left to right: compositeFormat copies plain text up to a
 * brace pair and hands what is inside to placeholderText, which appends the number or refuses.
 * With the single argument 7, "a{0}b{9}" becomes "a7b{9}".
 */
#include "game/player/composite_format.h"

#include <cctype>
#include <cstddef>

#include "engine/core/format.h"

namespace game {

namespace {

// The text of one placeholder body ("2" or "2:f1"); false when it is not one.
bool placeholderText(std::string_view body, std::initializer_list<FormatArg> args, std::string& out) {
  // Each refusal below comes before anything is appended, so on false out is unchanged and the
  // caller can copy the raw text.
  const std::size_t colon = body.find(':');
  const std::string_view index = body.substr(0, colon);
  // Two digits at most keep n at 99 or below.
  if (index.empty() || index.size() > 2) return false;
  std::size_t n = 0;
  for (char c : index) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  if (n >= args.size()) return false;
  const FormatArg& a = *(args.begin() + n);
  if (colon == std::string_view::npos) {
    out += a.isInt ? std::to_string(a.i) : eng::formatFloat(a.f);
    return true;
  }
  const std::string_view style = body.substr(colon + 1);
  if (style.size() < 2 || (style[0] != 'f' && style[0] != 'F')) return false;
  int decimals = 0;
  for (char c : style.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    decimals = decimals * 10 + (c - '0');
  }
  out += a.isInt ? eng::formatFixed(static_cast<double>(a.i), decimals) : eng::formatFixed(a.f, decimals);
  return true;
}

}  // namespace

std::string compositeFormat(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t at = 0;
  while (at < format.size()) {
    const std::size_t open = format.find('{', at);
    if (open == std::string_view::npos) break;
    out.append(format.substr(at, open - at));
    const std::size_t close = format.find('}', open + 1);
    if (close == std::string_view::npos) {
      // The text before the brace is already copied, so the tail starts at the brace itself.
      at = open;
      break;
    }
    if (!placeholderText(format.substr(open + 1, close - open - 1), args, out))
      out.append(format.substr(open, close - open + 1));
    at = close + 1;
  }
  out.append(format.substr(at));
  return out;
}

}  // namespace game
