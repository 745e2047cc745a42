#pragma once
// Crypt: the cipher of the save file. The file is exactly the AES-128-CBC
// cipher text of the UTF-8 document, zero-padded to a multiple of 16 bytes,
// with no header. The decrypted text keeps the padding: it ends with 0 to 15
// NUL characters, which the JSON reader skips.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/files.h"
#include "game/services/save_settings.h"

namespace game {

class Crypt {
 public:
  // Nothing only when the cipher library fails (logged).
  static std::optional<eng::Bytes> EncryptB(std::string_view text, const SaveCipher& cipher);
  // Nothing when the length is not a multiple of 16. A wrong key is not
  // detected here: it gives text that does not parse.
  static std::optional<std::string> DecryptB(const eng::Bytes& encrypted, const SaveCipher& cipher);
};

}  // namespace game
