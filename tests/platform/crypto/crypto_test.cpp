#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ProfileVectors.h"
#include "platform/core/Random.h"

extern char** environ;

namespace engine::crypto {
namespace {

using namespace test_vectors;

TEST(Crypto, ProfileVectorBothWays) {
  const auto cipher = Aes128EcbEncrypt(AsBytes(kProfileJson), kProfileKey);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(Base64Encode(*cipher), kProfileStored);

  const auto decoded = Base64Decode(kProfileStored);
  ASSERT_TRUE(decoded);
  const auto plain = Aes128EcbDecryptNoPadding(*decoded, kProfileKey);
  ASSERT_TRUE(plain);
  // 52 bytes of text and 12 bytes of padding, each holding 12, left for the caller.
  ASSERT_EQ(plain->size(), 64u);
  EXPECT_EQ(AsText(*plain).substr(0, kProfileJson.size()), kProfileJson);
  for (std::size_t i = kProfileJson.size(); i < plain->size(); ++i)
    EXPECT_EQ((*plain)[i], 12) << i;
}

TEST(Crypto, PaddingIsOneToSixteenBytes) {
  struct Case {
    std::size_t plainBytes;
    std::size_t cipherBytes;
    std::uint8_t pad;
  };
  for (const Case c :
       {Case{0, 16, 16}, Case{1, 16, 15}, Case{15, 16, 1}, Case{16, 32, 16}, Case{17, 32, 15}}) {
    const std::string plain(c.plainBytes, 'x');
    const auto cipher = Aes128EcbEncrypt(AsBytes(plain), kProfileKey);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), c.cipherBytes) << c.plainBytes;
    const auto back = Aes128EcbDecryptNoPadding(*cipher, kProfileKey);
    ASSERT_TRUE(back);
    EXPECT_EQ(AsText(*back), plain + std::string(c.pad, static_cast<char>(c.pad))) << c.plainBytes;
  }
}

TEST(Crypto, WrongKeyOrCipherLengthIsNoValue) {
  const std::string plain = "toys";
  for (std::string_view key : {"", "short", "mockquiltbarnfo", "mockquiltbarnfogX"}) {
    EXPECT_FALSE(Aes128EcbEncrypt(AsBytes(plain), key)) << key;
    EXPECT_FALSE(Aes128EcbDecryptNoPadding(Bytes(16, 0), key)) << key;
  }
  for (std::size_t n : {1u, 15u, 17u, 63u}) {
    EXPECT_FALSE(Aes128EcbDecryptNoPadding(Bytes(n, 0), kProfileKey)) << n;
  }
  const auto empty = Aes128EcbDecryptNoPadding({}, kProfileKey);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(Base64, StandardVectorsRoundTrip) {
  // RFC 4648, section 10.
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, text] : vectors) {
    EXPECT_EQ(Base64Encode(AsBytes(plain)), text);
    const auto back = Base64Decode(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(AsText(*back), plain);
  }
  // Every byte value, both characters beyond the letters and digits, no line breaks.
  Bytes all;
  for (int i = 0; i < 256 * 3; ++i)
    all.push_back(static_cast<std::uint8_t>(i * 7));
  const std::string text = Base64Encode(all);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(Base64Decode(text), all);
}

TEST(Base64, RejectsTextThatIsNotBase64) {
  const std::string_view bad[] = {
      "Zg",        // length no multiple of 4
      "Zg=",       // ditto, with padding
      "Zm9vY",     // ditto
      "Zm-v",      // the URL alphabet
      "Zm_v",      //
      "Zm9 ",      // white space (the block decoder would skip it)
      "Zm9v\n",    // a line break
      "Zm\n9v",    //
      "Z===",      // too much padding
      "====",      //
      "Zm9v====",  //
      "Zg=a",      // padding before the end
      "Z=g=",      //
      "Zg==Zg==",  // two padded quartets
      "=Zm9",      //
      "Zh==",      // bits under the padding that no encoder writes
      "Zm9=",      //
      "Zm9\xff",   // a byte outside ASCII
      std::string_view("Zm9\0", 4),
  };
  for (std::string_view text : bad)
    EXPECT_FALSE(Base64Decode(text)) << '"' << text << '"';
}

// Runs a program with the given arguments (no shell), writes `input` to its standard input
// and returns its standard output, or nothing when it could not run or failed.
std::optional<std::string> RunProgram(const std::vector<std::string>& args,
                                      const std::string& input) {
  int in[2];
  int out[2];
  if (pipe(in) != 0) return std::nullopt;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  for (int fd : {in[0], in[1], out[0], out[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  std::vector<char*> argv;
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    return std::nullopt;
  }
  // The inputs are a few hundred bytes: they fit the pipe, so writing first cannot block.
  const bool wrote = write(in[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
  close(in[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!wrote || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  return hex;
}

std::string TrimNewline(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

// The command-line tool of the same library is an independent check of the whole chain
// (key, mode, padding and the Base64 dialect), in both directions.
TEST(Crypto, AgreesWithTheCommandLineTool) {
  const std::string keyHex = Hex(kProfileKey);
  if (!RunProgram({"openssl", "version"}, "")) GTEST_SKIP() << "no openssl program on PATH";
  Random random(7);
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 52u, 255u}) {
    std::string plain;
    for (std::size_t i = 0; i < length; ++i)
      plain.push_back(static_cast<char>(random.Range(0, 256)));
    if (length == 52) plain = std::string(kProfileJson);

    const auto theirs =
        RunProgram({"openssl", "enc", "-aes-128-ecb", "-K", keyHex, "-base64", "-A"}, plain);
    ASSERT_TRUE(theirs) << length;
    const auto ours = Aes128EcbEncrypt(AsBytes(plain), kProfileKey);
    ASSERT_TRUE(ours);
    EXPECT_EQ(TrimNewline(*theirs), Base64Encode(*ours)) << length;

    const auto decoded = Base64Decode(TrimNewline(*theirs));
    ASSERT_TRUE(decoded) << length;
    const auto unpadded = Aes128EcbDecryptNoPadding(*decoded, kProfileKey);
    ASSERT_TRUE(unpadded);
    EXPECT_EQ(AsText(*unpadded).substr(0, plain.size()), plain) << length;

    const auto back =
        RunProgram({"openssl", "enc", "-d", "-aes-128-ecb", "-K", keyHex, "-base64", "-A"},
                   Base64Encode(*ours) + "\n");
    ASSERT_TRUE(back) << length;
    EXPECT_EQ(*back, plain) << length;
  }
}

}  // namespace
}  // namespace engine::crypto
