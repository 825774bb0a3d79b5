#pragma once

#include <optional>
#include <string>

namespace toyswap {

// The profile's encryption: AES-128 in ECB mode under the 16 UTF-8 bytes of the key,
// PKCS#7 padding, Base64. It stops casual editing of the saved profile; it protects
// nothing from a determined player, since the key ships with the game.
class QuorvaneAES {
 public:
  // Empty text gives empty text; otherwise the Base64 of the padded ciphertext. A key that
  // is not 16 bytes gives empty text.
  static std::string AesEncrypt(const std::string& str, const std::string& key);
  // Empty text gives empty text; otherwise the decrypted text with its padding bytes left
  // at the end (as control characters). Text that is not Base64 or not whole blocks gives
  // empty text; a wrong key gives whatever the blocks decrypt to.
  static std::string AesDecrypt(const std::string& str, const std::string& key);
  // The same, telling a failure apart: nothing when the text is not Base64, its length is
  // no multiple of 16 bytes, the key is not 16 bytes, or the padding is not valid PKCS#7
  // under this key (the usual sign of a wrong key or a damaged text).
  static std::optional<std::string> TryAesDecrypt(const std::string& str, const std::string& key);
};

}  // namespace toyswap
