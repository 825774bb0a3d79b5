#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace engine::crypto {
namespace {

constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kBlockBytes = 16;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// The value of one character of the standard alphabet, or -1 for any other character
// (including the padding character, which the decoder handles on its own).
constexpr std::array<int, 256> MakeAlphabetTable() {
  std::array<int, 256> table{};
  for (int& v : table)
    v = -1;
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr std::array<int, 256> kAlphabetValue = MakeAlphabetTable();

// Runs one AES-128-ECB pass. OpenSSL takes lengths as int, so inputs beyond that are
// refused rather than cut short.
std::optional<Bytes> RunCipher(std::span<const std::uint8_t> input, std::string_view key,
                               bool encrypt, bool padding) {
  if (key.size() != kKeyBytes) return std::nullopt;
  if (input.size() > static_cast<std::size_t>(INT_MAX) - kBlockBytes) return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr,
                        encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  if (EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0) != 1) return std::nullopt;

  Bytes out(input.size() + kBlockBytes);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                       static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
  return out;
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  // EVP_EncodeBlock writes the whole text in one line, padded, and a terminating zero.
  // It takes an int length, so very long inputs go through in slices of whole triplets.
  constexpr std::size_t kSlice = 3u * 1024u * 1024u;
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::string chunk;
  for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
    const std::size_t n = std::min(kSlice, bytes.size() - at);
    chunk.resize((n + 2) / 3 * 4 + 1);
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunk.data()),
                                        bytes.data() + at, static_cast<int>(n));
    text.append(chunk.data(), static_cast<std::size_t>(written));
  }
  return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  // OpenSSL's block decoder skips white space and accepts padding in odd places, so the
  // text is checked here first: whole quartets of alphabet characters, with one or two
  // padding characters allowed only at the very end, and no stray bits under the padding
  // (a text that only one encoder output can have).
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return Bytes{};
  std::size_t padding = 0;
  if (text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  if (padding == 1 && text.back() != '=') return std::nullopt;
  const std::size_t dataChars = text.size() - padding;
  for (std::size_t i = 0; i < dataChars; ++i) {
    if (kAlphabetValue[static_cast<unsigned char>(text[i])] < 0) return std::nullopt;
  }
  if (padding > 0) {
    const int last = kAlphabetValue[static_cast<unsigned char>(text[dataChars - 1])];
    const int unusedBitsMask = padding == 2 ? 0x0F : 0x03;
    if ((last & unusedBitsMask) != 0) return std::nullopt;
  }

  Bytes out;
  out.reserve(text.size() / 4 * 3);
  constexpr std::size_t kSlice = 4u * 1024u * 1024u;
  Bytes chunk;
  for (std::size_t at = 0; at < text.size(); at += kSlice) {
    const std::size_t n = std::min(kSlice, text.size() - at);
    chunk.resize(n / 4 * 3);
    const int written =
        EVP_DecodeBlock(chunk.data(), reinterpret_cast<const unsigned char*>(text.data() + at),
                        static_cast<int>(n));
    if (written < 0) return std::nullopt;
    out.insert(out.end(), chunk.begin(), chunk.begin() + written);
  }
  // The block decoder counts the padding as zero bytes: they are not part of the data.
  out.resize(out.size() - padding);
  return out;
}

std::optional<Bytes> Aes128EcbEncrypt(std::span<const std::uint8_t> plain, std::string_view key) {
  return RunCipher(plain, key, /*encrypt=*/true, /*padding=*/true);
}

std::optional<Bytes> Aes128EcbDecryptNoPadding(std::span<const std::uint8_t> cipher,
                                               std::string_view key) {
  if (cipher.size() % kBlockBytes != 0) return std::nullopt;
  return RunCipher(cipher, key, /*encrypt=*/false, /*padding=*/false);
}

}  // namespace engine::crypto
