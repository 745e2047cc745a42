#include "game/services/installation_ids.h"

#include <cstdint>

#include "engine/core/random.h"

namespace game {

std::string makeInstallationTag(int length) {
  const auto n = static_cast<std::uint32_t>(kInstallationTagAlphabet.size());
  // Draws at or above the largest multiple of n are thrown away, so every
  // character is equally likely.
  const std::uint32_t limit = UINT32_MAX - UINT32_MAX % n;
  std::string tag;
  for (int i = 0; i < length; ++i) {
    std::uint32_t draw = eng::osEntropyU32();
    while (draw >= limit) draw = eng::osEntropyU32();
    tag += kInstallationTagAlphabet[draw % n];
  }
  return tag;
}

std::string makeInstallationId() {
  std::uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    const std::uint32_t draw = eng::osEntropyU32();
    for (int b = 0; b < 4; ++b) bytes[i + b] = static_cast<std::uint8_t>(draw >> (8 * b));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4: random
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0f];
  }
  return id;
}

}  // namespace game
