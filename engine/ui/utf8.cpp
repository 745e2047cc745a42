/*
 * Converts between UTF-8 bytes and code points. One decoder reads a character at a time; decoding,
 * counting and removing the last character go through it, so they agree on where a character ends.
 * Whatever the bytes hold, it moves forward by at least one, which is what lets the loops around
 * it end.
 */
#include "engine/ui/utf8.h"

namespace eng {
namespace {

// Decodes one character at `i` and advances past it.
char32_t decodeOne(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int extra;
  char32_t cp;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return kReplacementCharacter;
  }
  // The last byte needed must lie inside the text, or the loop below would read past the end. With
  // E4 BD at i = 0, 0 + 2 >= 2 gives one U+FFFD and decoding resumes at BD.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {  // truncated at the end
    ++i;
    return kReplacementCharacter;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacementCharacter;
    }
    cp = cp << 6 | (b & 0x3F);
  }
  // Smallest code point per sequence length, indexed by the number of extra bytes. C0 80 decodes
  // to 0, below 0x80, so it is refused as overlong.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacementCharacter;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out.push_back(decodeOne(text, i));
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  // Replaced up front, so the bytes appended are valid UTF-8 for any input.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) decodeOne(text, i);
  return n;
}

void utf8PopBack(std::string& text) {
  if (text.empty()) return;
  // Step back over continuation bytes to the start of the last character, but
  // never more than a sequence can hold; a malformed tail loses one byte.
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  // Tells whether one character reaches exactly to the end. For 61 80 the step back lands on 61,
  // decoding stops at 1 of 2, and only the stray 80 is erased.
  std::size_t i = start;
  decodeOne(text, i);
  text.erase(i == text.size() ? start : text.size() - 1);
}

}  // namespace eng
