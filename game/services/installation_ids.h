#pragma once
// Identifiers of this installation. Both draw from the operating system's
// entropy, never from the game's seeded generator: a seeded run must not make
// two installations look alike.
#include <string>
#include <string_view>

namespace game {

inline constexpr std::string_view kInstallationTagAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// `length` characters drawn uniformly from kInstallationTagAlphabet; empty for
// a length of 0 or less.
std::string makeInstallationTag(int length);

// A random identifier text: 32 lower-case hexadecimal digits in groups
// 8-4-4-4-12 joined by "-" (a version-4 UUID, 36 characters).
std::string makeInstallationId();

}  // namespace game
