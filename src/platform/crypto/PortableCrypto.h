#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

// The same four operations as Crypto.h, in plain C++ with no library under them, for the
// browser build, where the system's crypto library does not exist. The browser build
// answers Crypto.h with these; the native build keeps the library's and its tests check
// that both agree byte for byte, so a profile saved by one is read by the other.
//
// The block cipher looks its tables up by secret-dependent index, so it is not hardened
// against timing observers on the same machine; it guards a saved game, not a secret of
// the player's.
namespace engine::crypto::portable {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::optional<Bytes> Base64Decode(std::string_view text);
std::optional<Bytes> Aes128EcbEncrypt(std::span<const std::uint8_t> plain, std::string_view key);
std::optional<Bytes> Aes128EcbDecryptNoPadding(std::span<const std::uint8_t> cipher,
                                               std::string_view key);

}  // namespace engine::crypto::portable
