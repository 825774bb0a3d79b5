/*
 * Checks the portable AES-128-ECB and Base64 code against fixed vectors and against the library.
 * The tests sit inside engine::crypto, so a call with portable:: reaches one implementation and
 * the same name without it reaches the other. Fixed data pins the exact output first, then a list
 * of malformed inputs must be refused, and last a seeded loop feeds both implementations the same
 * random bytes and compares whole results, refusals included.
 */
#include "platform/crypto/PortableCrypto.h"

#include <gtest/gtest.h>

#include <string>

#include "ProfileVectors.h"
#include "platform/core/Random.h"
#include "platform/crypto/Crypto.h"

// The browser build saves profiles with the portable implementation; these hold it to the
// library's answers, so a profile moves between the two unchanged.
namespace engine::crypto {
namespace {

using namespace test_vectors;

// Takes two hex digits per byte, so "0a" gives 10. An odd last digit is dropped, because the loop
// runs only while a full pair is left.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

TEST(PortableCrypto, ProfileVectorBothWays) {
  const auto cipher = portable::Aes128EcbEncrypt(AsBytes(kProfileJson), kProfileKey);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(portable::Base64Encode(*cipher), kProfileStored);

  // Decoding starts from the stored constant, not from the cipher above, so two mistakes that
  // cancel out in a round trip still show.
  const auto decoded = portable::Base64Decode(kProfileStored);
  ASSERT_TRUE(decoded);
  const auto plain = portable::Aes128EcbDecryptNoPadding(*decoded, kProfileKey);
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->size(), 64u);
  // Decryption leaves the padding in place: 52 bytes of JSON plus 12 bytes of value 12 fill the 64
  // bytes, four blocks.
  EXPECT_EQ(AsText(*plain), std::string(kProfileJson) + std::string(12, '\x0c'));
}

TEST(PortableCrypto, StandardBlockVector) {
  // FIPS-197, appendix C.1: one block, no padding involved in the first 16 bytes.
  const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
  // Built from iterators because the key's first byte is zero, which would end a C string at
  // length 0.
  const std::string keyText(key.begin(), key.end());
  const auto cipher =
      portable::Aes128EcbEncrypt(FromHex("00112233445566778899aabbccddeeff"), keyText);
  ASSERT_TRUE(cipher);
  // Input that already fills its block still gets a whole block of padding, so 16 bytes become 32.
  ASSERT_EQ(cipher->size(), 32u);
  EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 16),
            FromHex("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

TEST(PortableCrypto, RefusesWhatTheLibraryRefuses) {
  // Key lengths 0, 15 and 17: only exactly 16 bytes will do, and a key is neither padded nor cut.
  for (std::string_view key : {"", "mockquiltbarnfo", "mockquiltbarnfogX"}) {
    EXPECT_FALSE(portable::Aes128EcbEncrypt(AsBytes("toys"), key)) << key;
    EXPECT_FALSE(portable::Aes128EcbDecryptNoPadding(Bytes(16, 0), key)) << key;
  }
  for (std::size_t n : {1u, 15u, 17u}) {
    EXPECT_FALSE(portable::Aes128EcbDecryptNoPadding(Bytes(n, 0), kProfileKey)) << n;
  }
  // Covers missing or misplaced padding, foreign characters, whitespace and data after the end.
  // "Zh==" and "Zm9=" look well formed, but their last digit has leftover bits that are not zero.
  // The last entry gives its length so that the zero byte counts as a character.
  const std::string_view bad[] = {"Zg",   "Zm9vY", "Zm-v", "Zm9 ",    "Zm9v\n",
                                  "Z===", "====",  "Zg=a", "Z=g=",    "Zg==Zg==",
                                  "=Zm9", "Zh==",  "Zm9=", "Zm9\xff", std::string_view("Zm9\0", 4)};
  for (std::string_view text : bad) {
    EXPECT_FALSE(portable::Base64Decode(text)) << '"' << text << '"';
    EXPECT_FALSE(Base64Decode(text)) << '"' << text << '"';
  }
}

// Random data, keys and texts through both implementations: every answer must match,
// including which texts are refused.
TEST(PortableCrypto, AgreesWithTheLibraryOnRandomInput) {
  // The fixed seed makes a failing round come up again on the next run.
  Random random(2024);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
  for (int round = 0; round < 300; ++round) {
    const int length = random.Range(0, 80);
    Bytes plain;
    for (int i = 0; i < length; ++i)
      plain.push_back(static_cast<std::uint8_t>(random.Range(0, 256)));
    std::string key;
    for (int i = 0; i < 16; ++i)
      key += static_cast<char>(random.Range(0, 256));

    const auto ours = portable::Aes128EcbEncrypt(plain, key);
    const auto theirs = Aes128EcbEncrypt(plain, key);
    ASSERT_TRUE(ours && theirs);
    ASSERT_EQ(*ours, *theirs) << "round " << round;
    ASSERT_EQ(portable::Aes128EcbDecryptNoPadding(*ours, key),
              Aes128EcbDecryptNoPadding(*ours, key));
    ASSERT_EQ(portable::Base64Encode(plain), Base64Encode(plain));

    // Mostly well-formed texts with a stray character or padding now and then.
    std::string text = Base64Encode(plain);
    // The empty check comes first because there is no position to overwrite in an empty text.
    if (!text.empty() && random.Range(0, 3) == 0) {
      text[static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size())))] =
          alphabet[static_cast<std::size_t>(random.Range(0, static_cast<int>(alphabet.size())))];
    }
    ASSERT_EQ(portable::Base64Decode(text), Base64Decode(text)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace engine::crypto
