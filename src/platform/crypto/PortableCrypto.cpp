/*
 * Implements AES-128 in ECB mode and strict Base64 without any library beyond the standard one.
 * The substitution boxes and the Base64 lookup table are computed at compile time. Each AES call
 * checks its sizes, expands the key once into eleven round keys, then transforms a copy of the
 * input block by block in place. Decryption undoes the encryption steps in reverse order with the
 * same round keys and leaves any padding in its result.
 */
#include "platform/crypto/PortableCrypto.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine::crypto::portable {
namespace {

constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kBlockBytes = 16;
constexpr int kRounds = 10;

using Block = std::array<std::uint8_t, kBlockBytes>;
using RoundKeys = std::array<std::uint8_t, kBlockBytes*(kRounds + 1)>;

// Arithmetic in AES's field, GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t Times2(std::uint8_t x) {
  // The cast drops the bit shifted out of the byte, and 0x1b puts back its remainder: 0x80 doubles
  // to 0x1b, while 0x40 simply becomes 0x80.
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Adds up (by XOR) the doublings of a that the set bits of b select: 0x80 times 3 is 0x80 ^ 0x1b =
// 0x9b.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b != 0) {
    if (b & 1) product ^= a;
    a = Times2(a);
    b = static_cast<std::uint8_t>(b >> 1);
  }
  return product;
}

constexpr std::uint8_t RotateLeft(std::uint8_t x, int n) {
  return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// The substitution box, made from its definition (the field inverse, then the affine
// map) rather than typed in, and its inverse.
struct Boxes {
  std::array<std::uint8_t, 256> forward{};
  std::array<std::uint8_t, 256> inverse{};
};

constexpr Boxes MakeBoxes() {
  // Powers of the generator 3 give every non-zero element, so the inverse of 3^i is
  // 3^(255 - i).
  std::array<std::uint8_t, 256> power{};
  // Zero has no logarithm; its entry is not read, because the loop below treats a == 0 apart.
  std::array<int, 256> log{};
  std::uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    power[static_cast<std::size_t>(i)] = x;
    log[x] = i;
    // x ^ 2x is 3x in this field, the next power of the generator.
    x = static_cast<std::uint8_t>(x ^ Times2(x));
  }
  Boxes boxes;
  for (int a = 0; a < 256; ++a) {
    // The outer modulo matters for a = 1: its log is 0, and 255 would index the one entry of power
    // that was not filled, where index 0 gives the right inverse, 1.
    const std::uint8_t inv =
        a == 0 ? 0
               : power[static_cast<std::size_t>((255 - log[static_cast<std::size_t>(a)]) % 255)];
    const auto s = static_cast<std::uint8_t>(inv ^ RotateLeft(inv, 1) ^ RotateLeft(inv, 2) ^
                                             RotateLeft(inv, 3) ^ RotateLeft(inv, 4) ^ 0x63);
    boxes.forward[static_cast<std::size_t>(a)] = s;
    // The map is one-to-one, so this fills the whole inverse box: 0 goes to 0x63, and
    // inverse[0x63] is 0.
    boxes.inverse[s] = static_cast<std::uint8_t>(a);
  }
  return boxes;
}

constexpr Boxes kBoxes = MakeBoxes();

RoundKeys ExpandKey(std::string_view key) {
  RoundKeys w{};
  for (std::size_t i = 0; i < kKeyBytes; ++i)
    w[i] = static_cast<std::uint8_t>(key[i]);
  std::uint8_t rcon = 1;
  // Each four-byte word is the word 16 bytes back XORed with the word just before it. The first
  // word of every round key also has that previous word rotated by one byte, substituted and mixed
  // with rcon, so the rounds do not repeat a pattern.
  for (std::size_t i = kKeyBytes; i < w.size(); i += 4) {
    std::array<std::uint8_t, 4> t = {w[i - 4], w[i - 3], w[i - 2], w[i - 1]};
    if (i % kKeyBytes == 0) {
      t = {static_cast<std::uint8_t>(kBoxes.forward[t[1]] ^ rcon), kBoxes.forward[t[2]],
           kBoxes.forward[t[3]], kBoxes.forward[t[0]]};
      rcon = Times2(rcon);
    }
    for (std::size_t j = 0; j < 4; ++j)
      w[i + j] = static_cast<std::uint8_t>(w[i + j - kKeyBytes] ^ t[j]);
  }
  return w;
}

// The state is the block column by column: byte r + 4c is row r of column c.
void AddRoundKey(Block& s, const RoundKeys& w, int round) {
  for (std::size_t i = 0; i < kBlockBytes; ++i)
    s[i] ^= w[static_cast<std::size_t>(round) * kBlockBytes + i];
}

void SubBytes(Block& s, const std::array<std::uint8_t, 256>& box) {
  for (std::uint8_t& b : s)
    b = box[b];
}

// Row r turns left by r places (right by r when undoing it).
void ShiftRows(Block& s, bool inverse) {
  // The moves overlap, so they read from a copy; in place, a byte would be overwritten before its
  // turn to be moved.
  const Block old = s;
  for (std::size_t r = 1; r < 4; ++r) {
    for (std::size_t c = 0; c < 4; ++c) {
      // In row 1, column 3 takes its byte from column 0 when encrypting, and column 0 takes its
      // byte from column 3 when undoing it.
      const std::size_t from = inverse ? (c + 4 - r) % 4 : (c + r) % 4;
      s[r + 4 * c] = old[r + 4 * from];
    }
  }
}

void MixColumns(Block& s, bool inverse) {
  // The circulant matrix's first row: (2 3 1 1), or (14 11 13 9) for its inverse.
  const std::array<std::uint8_t, 4> row = inverse ? std::array<std::uint8_t, 4>{14, 11, 13, 9}
                                                  : std::array<std::uint8_t, 4>{2, 3, 1, 1};
  for (std::size_t c = 0; c < 4; ++c) {
    // Every output byte depends on all four bytes of the column, so the old values are kept until
    // the column is done.
    const std::array<std::uint8_t, 4> a = {s[4 * c], s[4 * c + 1], s[4 * c + 2], s[4 * c + 3]};
    for (std::size_t r = 0; r < 4; ++r) {
      std::uint8_t v = 0;
      // The index turns the first row right by r places: for r = 1, (2 3 1 1) becomes (1 2 3 1).
      for (std::size_t k = 0; k < 4; ++k)
        v ^= Multiply(row[(k + 4 - r) % 4], a[k]);
      s[4 * c + r] = v;
    }
  }
}

void EncryptBlock(Block& s, const RoundKeys& w) {
  AddRoundKey(s, w, 0);
  for (int round = 1; round <= kRounds; ++round) {
    SubBytes(s, kBoxes.forward);
    ShiftRows(s, false);
    // AES leaves the mixing out of the last round, and DecryptBlock relies on this by skipping it
    // for round 0.
    if (round != kRounds) MixColumns(s, false);
    AddRoundKey(s, w, round);
  }
}

void DecryptBlock(Block& s, const RoundKeys& w) {
  AddRoundKey(s, w, kRounds);
  for (int round = kRounds - 1; round >= 0; --round) {
    ShiftRows(s, true);
    SubBytes(s, kBoxes.inverse);
    // Encryption mixes first and adds the round key after, so here the key must come off before
    // the mixing is undone.
    AddRoundKey(s, w, round);
    if (round != 0) MixColumns(s, true);
  }
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeAlphabetTable() {
  std::array<int, 256> table{};
  for (int& v : table)
    v = -1;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr std::array<int, 256> kAlphabetValue = MakeAlphabetTable();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes make 24 bits, cut into four groups of six from the top: 4D 61 6E gives 19, 22,
    // 5, 46, which is "TWFu".
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) |
                            std::uint32_t{bytes[i + 2]};
    for (int shift = 18; shift >= 0; shift -= 6)
      text += kAlphabet[(v >> shift) & 0x3F];
  }
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    // The missing bytes count as zero bits: a lone 4D gives 19 and 16, then two padding
    // characters, "TQ==".
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (left == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
    text += kAlphabet[(v >> 18) & 0x3F];
    text += kAlphabet[(v >> 12) & 0x3F];
    text += left == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
    text += '=';
  }
  return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  // Only the one text an encoder writes for the data is accepted: whole quartets of the
  // alphabet, one or two padding characters only at the very end, and no stray bits under
  // the padding.
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  // Refuses a padding character followed by something else, as in "TQ=A".
  if (padding == 1 && text.back() != '=') return std::nullopt;
  const std::size_t dataChars = text.size() - padding;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  // Old bits simply shift off the top; only the low `held` bits are still waiting, fewer than 8
  // after each step.
  std::uint32_t bits = 0;
  int held = 0;
  for (std::size_t i = 0; i < dataChars; ++i) {
    const int v = kAlphabetValue[static_cast<unsigned char>(text[i])];
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> held) & 0xFF));
    }
  }
  // "TQ==" leaves four zero bits and passes; "TR==" would decode to the same byte but leaves a 1
  // there, so it is refused.
  if (padding > 0 && (bits & ((1u << held) - 1)) != 0) return std::nullopt;
  return out;
}

std::optional<Bytes> Aes128EcbEncrypt(std::span<const std::uint8_t> plain, std::string_view key) {
  if (key.size() != kKeyBytes) return std::nullopt;
  const RoundKeys w = ExpandKey(key);
  // PKCS#7: 1 to 16 bytes, each holding the count.
  const std::size_t pad = kBlockBytes - plain.size() % kBlockBytes;
  Bytes out(plain.begin(), plain.end());
  // An input that already fills its blocks gains a whole block of 16s, and an empty one becomes
  // just that block, so the last byte always tells how much was added.
  out.insert(out.end(), pad, static_cast<std::uint8_t>(pad));
  for (std::size_t at = 0; at < out.size(); at += kBlockBytes) {
    Block block;
    std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(at), kBlockBytes, block.begin());
    EncryptBlock(block, w);
    std::copy(block.begin(), block.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return out;
}

std::optional<Bytes> Aes128EcbDecryptNoPadding(std::span<const std::uint8_t> cipher,
                                               std::string_view key) {
  // An empty cipher text passes this check and gives an empty result, not a failure.
  if (key.size() != kKeyBytes || cipher.size() % kBlockBytes != 0) return std::nullopt;
  const RoundKeys w = ExpandKey(key);
  Bytes out(cipher.begin(), cipher.end());
  for (std::size_t at = 0; at < out.size(); at += kBlockBytes) {
    Block block;
    std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(at), kBlockBytes, block.begin());
    DecryptBlock(block, w);
    std::copy(block.begin(), block.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return out;
}

}  // namespace engine::crypto::portable
