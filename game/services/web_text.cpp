/*
 * Cuts server replies into pieces, settles how a request ended and trims foreign text for display.
 * webRequestError belongs after the waiting is over, because it cancels a request that is not
 * done.
 */
#include "game/services/web_text.h"

#include "engine/ui/utf8.h"

namespace game {

namespace {
constexpr std::size_t kShownCharacters = 40;
}

// The separator must not be empty, or the search position would never advance. "a,b," split at ","
// gives "a", "b" and "".
std::vector<std::string> splitText(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
    out.push_back(text.substr(from, at - from));
  out.push_back(text.substr(from));
  return out;
}

std::vector<std::string> webReplyLines(const std::string& reply) {
  std::vector<std::string> lines = splitText(reply, "\n");
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  return lines;
}

std::string webRequestError(eng::HttpHandle& www) {
  if (!www.done()) {
    www.cancel();
    return "TimeOut";
  }
  if (!www.ok()) return www.error();
  if (www.repaired()) return "garbled reply (not UTF-8 text)";
  return "";
}

std::string shownServerText(const std::string& text) {
  std::string out;
  std::size_t shown = 0;
  for (char32_t c : eng::decodeUtf8(text)) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    // Counts kept characters, not bytes; dropped control characters use up none of the 40.
    if (shown++ == kShownCharacters) break;
    eng::appendUtf8(out, c);
  }
  return out;
}

}  // namespace game
