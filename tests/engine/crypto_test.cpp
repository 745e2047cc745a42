// The save file's cipher: AES-128-CBC with zero padding.
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/aes.h"

using namespace eng;

namespace {

// Each pair of digits becomes a byte, "2b7e" giving 0x2b and 0x7e. A last unpaired digit is
// dropped, and a pair that does not start with a hex digit makes stoi throw.
Bytes fromHex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Takes at most 32 digits, since the copy does not check the block's size; fewer leave the
// remaining bytes zero.
aes::Block blockFromHex(const std::string& hex) {
  aes::Block b{};
  const Bytes bytes = fromHex(hex);
  std::copy(bytes.begin(), bytes.end(), b.begin());
  return b;
}

// NIST SP 800-38A, F.2.1 / F.2.2 (CBC-AES128).
const aes::Block kNistKey = blockFromHex("2b7e151628aed2a6abf7158809cf4f3c");
const aes::Block kNistIv = blockFromHex("000102030405060708090a0b0c0d0e0f");
// Each row is 32 digits, one 16-byte block, matching the same row of the cipher text.
const std::string kNistPlain =
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710";
const std::string kNistCipher =
    "7649abac8119b246cee98e9b12e9197d"
    "5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516"
    "3ff1caa1681fac09120eca307586e1a7";

TEST(AesCbc, MatchesNistVectorsBothWays) {
  // One to four blocks: each prefix of the vector chain is itself a valid test.
  for (std::size_t blocks = 1; blocks <= 4; ++blocks) {
    // In CBC a block depends on those before it and not on later ones, so cutting both texts after
    // the same block keeps them a pair.
    const Bytes plain = fromHex(kNistPlain.substr(0, blocks * 32));
    const Bytes cipher = fromHex(kNistCipher.substr(0, blocks * 32));
    EXPECT_EQ(aes::encryptCbcZeroPadded(plain, kNistKey, kNistIv), cipher) << blocks << " blocks";
    EXPECT_EQ(aes::decryptCbc(cipher, kNistKey, kNistIv), plain) << blocks << " blocks";
  }
}

TEST(AesCbc, ZeroPaddingAddsABlockOnlyWhenNeeded) {
  struct Case {
    std::size_t plainLength;
    std::size_t cipherLength;
  };
  // Lengths round up to the next multiple of 16: 17 gives 32, while 0 and 16 stay as they are,
  // with no extra padding block.
  for (const Case c : {Case{0, 0}, Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32}, Case{32, 32}, Case{33, 48}}) {
    const Bytes plain(c.plainLength, 'a');
    const auto cipher = aes::encryptCbcZeroPadded(plain, kNistKey, kNistIv);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), c.cipherLength) << "plain length " << c.plainLength;
    // The padding comes back as zeros: nothing marks where the text ended.
    Bytes expected = plain;
    expected.resize(c.cipherLength, 0);
    EXPECT_EQ(aes::decryptCbc(*cipher, kNistKey, kNistIv), expected);
  }
}

TEST(AesCbc, PaddedTextEqualsExplicitZeros) {
  const Bytes text = {'{', '}'};
  Bytes zeros = text;
  zeros.resize(16, 0);
  EXPECT_EQ(aes::encryptCbcZeroPadded(text, kNistKey, kNistIv), aes::encryptCbcZeroPadded(zeros, kNistKey, kNistIv));
}

TEST(AesCbc, DecryptRefusesPartialBlocks) {
  // Lengths on either side of one block and just short of two; decryption returns no value for
  // them.
  for (std::size_t length : {1u, 15u, 17u, 31u})
    EXPECT_FALSE(aes::decryptCbc(Bytes(length, 7), kNistKey, kNistIv)) << length;
}

TEST(AesCbc, WrongKeyGivesOtherBytesNotAnError) {
  const Bytes plain = fromHex(kNistPlain);
  const auto cipher = aes::encryptCbcZeroPadded(plain, kNistKey, kNistIv);
  ASSERT_TRUE(cipher);
  aes::Block otherKey = kNistKey;
  // One flipped key bit is enough to change the result.
  otherKey[0] ^= 1;
  const auto wrong = aes::decryptCbc(*cipher, otherKey, kNistIv);
  ASSERT_TRUE(wrong);
  // Zero padding and CBC carry no check value, so a caller has to judge from the decrypted content
  // whether the key was right.
  EXPECT_NE(*wrong, plain);
}

}  // namespace
