#pragma once
// AES-128 in CBC mode with zero padding, the cipher of the save file.
//
// Encryption extends the plain bytes with 0 bytes up to the next multiple of
// 16; input whose length already is a multiple of 16 (empty input included)
// gets no extra block, so the cipher text is exactly as long as the padded
// plain text. There is no header, length field or authentication: decryption
// returns the padded plain bytes, trailing zeros included, and cannot tell a
// wrong key from the right one. Decryption refuses (returns nothing) a length
// that is not a multiple of 16. Both return nothing, with a log line, when the
// cipher library fails.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/files.h"

namespace eng::aes {

inline constexpr std::size_t kBlockSize = 16;
using Block = std::array<std::uint8_t, kBlockSize>;  // a 128-bit key or IV

std::optional<Bytes> encryptCbcZeroPadded(std::span<const std::uint8_t> plain, const Block& key, const Block& iv);
std::optional<Bytes> decryptCbc(std::span<const std::uint8_t> cipher, const Block& key, const Block& iv);

}  // namespace eng::aes
