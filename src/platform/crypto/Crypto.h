#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Byte-level cryptography for the saved profile. Failures are values, never exceptions.
namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;

// Base64 in the standard alphabet, with padding and without line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Empty when the text is not Base64 (a character outside the alphabet, wrong padding, a
// length that is no multiple of 4).
std::optional<Bytes> Base64Decode(std::string_view text);

// AES-128 in ECB mode. Encrypt pads with PKCS#7 (1 to 16 bytes). Decrypt removes no
// padding: the caller decides what to do with it. Both are empty when the key is not 16
// bytes; Decrypt also when the input length is not a multiple of 16.
std::optional<Bytes> Aes128EcbEncrypt(std::span<const std::uint8_t> plain, std::string_view key);
std::optional<Bytes> Aes128EcbDecryptNoPadding(std::span<const std::uint8_t> cipher,
                                               std::string_view key);

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace engine::crypto
