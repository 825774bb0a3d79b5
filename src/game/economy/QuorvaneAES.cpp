/*
 * Turns text into Base64 of AES-128 blocks and back, keeping no state: the caller supplies the key
 * on each call. The two decrypting methods take the same steps but differ in how they report
 * failure and whether they check the padding; neither removes it from the result.
 */
#include "game/economy/QuorvaneAES.h"

#include "platform/crypto/Crypto.h"

namespace toyswap {

std::string QuorvaneAES::AesEncrypt(const std::string& str, const std::string& key) {
  if (str.empty()) return {};
  const auto cipher = engine::crypto::Aes128EcbEncrypt(engine::crypto::AsBytes(str), key);
  if (!cipher) return {};
  return engine::crypto::Base64Encode(*cipher);
}

std::optional<std::string> QuorvaneAES::TryAesDecrypt(const std::string& str,
                                                      const std::string& key) {
  if (str.empty()) return std::string{};
  const auto cipher = engine::crypto::Base64Decode(str);
  if (!cipher) return std::nullopt;
  const auto plain = engine::crypto::Aes128EcbDecryptNoPadding(*cipher, key);
  if (!plain || plain->empty()) return std::nullopt;
  // The last byte tells how many padding bytes there are: "hello" is padded with eleven bytes of
  // value 11. Checking the range first keeps the subtraction below from wrapping.
  const std::uint8_t pad = plain->back();
  if (pad < 1 || pad > 16 || pad > plain->size()) return std::nullopt;
  for (std::size_t i = plain->size() - pad; i < plain->size(); ++i) {
    if ((*plain)[i] != pad) return std::nullopt;
  }
  return std::string(plain->begin(), plain->end());
}

std::string QuorvaneAES::AesDecrypt(const std::string& str, const std::string& key) {
  if (str.empty()) return {};
  const auto cipher = engine::crypto::Base64Decode(str);
  if (!cipher) return {};
  const auto plain = engine::crypto::Aes128EcbDecryptNoPadding(*cipher, key);
  if (!plain) return {};
  return std::string(plain->begin(), plain->end());
}

}  // namespace toyswap
