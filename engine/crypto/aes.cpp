#include "engine/crypto/aes.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/core/log.h"

namespace eng::aes {
namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Runs one whole-buffer CBC pass; the input length must already be a multiple
// of the block size, so OpenSSL's own padding stays off.
std::optional<Bytes> runCbc(std::span<const std::uint8_t> in, const Block& key, const Block& iv, bool encrypt) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    logError("aes: cannot set up the cipher");
    return std::nullopt;
  }
  // Init resets padding to PKCS#7, so it is switched off only now.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  Bytes out(in.size() + kBlockSize);
  int written = 0;
  int tail = 0;
  if (!in.empty() && EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1) {
    logError("aes: cipher update failed");
    return std::nullopt;
  }
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
    logError("aes: cipher final failed");
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}
}  // namespace

std::optional<Bytes> encryptCbcZeroPadded(std::span<const std::uint8_t> plain, const Block& key, const Block& iv) {
  Bytes padded(plain.begin(), plain.end());
  padded.resize((plain.size() + kBlockSize - 1) / kBlockSize * kBlockSize, 0);
  return runCbc(padded, key, iv, true);
}

std::optional<Bytes> decryptCbc(std::span<const std::uint8_t> cipher, const Block& key, const Block& iv) {
  if (cipher.size() % kBlockSize != 0) return std::nullopt;
  return runCbc(cipher, key, iv, false);
}

}  // namespace eng::aes
