#pragma once
// UTF-8 as the UI stores it: every text is kept as UTF-8 bytes as given.
// Decoding turns each malformed byte (stray continuation, truncated or
// overlong sequence, surrogate, beyond U+10FFFF) into U+FFFD and goes on.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::vector<char32_t> decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);
// Characters (code points) in the text.
std::size_t utf8Length(std::string_view text);
// Removes the last character; nothing on an empty text.
void utf8PopBack(std::string& text);

}  // namespace eng
