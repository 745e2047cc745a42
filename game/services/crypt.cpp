/*
 * Turns save text into cipher bytes and back through the engine's AES functions; both directions
 * need the same key and iv to give the text back.
 */
#include "game/services/crypt.h"

namespace game {

std::optional<eng::Bytes> Crypt::EncryptB(std::string_view text, const SaveCipher& cipher) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return eng::aes::encryptCbcZeroPadded({bytes, text.size()}, cipher.key, cipher.iv);
}

std::optional<std::string> Crypt::DecryptB(const eng::Bytes& encrypted, const SaveCipher& cipher) {
  auto plain = eng::aes::decryptCbc(encrypted, cipher.key, cipher.iv);
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

}  // namespace game
