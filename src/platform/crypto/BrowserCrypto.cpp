// The browser build has no system crypto library: Crypto.h is answered by the portable
// implementation, which the native tests hold to the library's answers.
#include "platform/crypto/Crypto.h"
#include "platform/crypto/PortableCrypto.h"

namespace engine::crypto {

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  return portable::Base64Encode(bytes);
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  return portable::Base64Decode(text);
}

std::optional<Bytes> Aes128EcbEncrypt(std::span<const std::uint8_t> plain, std::string_view key) {
  return portable::Aes128EcbEncrypt(plain, key);
}

std::optional<Bytes> Aes128EcbDecryptNoPadding(std::span<const std::uint8_t> cipher,
                                               std::string_view key) {
  return portable::Aes128EcbDecryptNoPadding(cipher, key);
}

}  // namespace engine::crypto
