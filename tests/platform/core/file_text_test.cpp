// Whole files read in one go: every byte (none lost past the first read, none past a
// limit), and nothing for what is no file to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/FileText.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

TEST(ReadFileText, ReadsEveryByteUpToItsLimit) {
  test_support::ScratchDir dir;
  const std::string big(100000, 'x');  // past the smallest read step, with a zero inside
  std::string bytes = big;
  bytes[5000] = '\0';
  struct Case {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string expected;
  };
  const Case cases[] = {
      {"empty", "", 10, ""},
      {"small", "<svg/>", 1000, "<svg/>"},
      {"binary", bytes, std::string::npos, bytes},
      {"cut at the limit", big, 4097, big.substr(0, 4097)},
      {"limit is the size", "abc", 3, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / (std::string(c.name) + ".txt");
    std::ofstream(file, std::ios::binary) << c.text;
    const auto read = ReadFileText(file, c.limit);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, c.expected);
  }
}

TEST(ReadFileText, GivesNothingForAMissingFileOrAFolder) {
  test_support::ScratchDir dir;
  EXPECT_FALSE(ReadFileText(dir / "missing.svg").has_value());
  EXPECT_FALSE(ReadFileText(dir.Path()).has_value());
}

}  // namespace
}  // namespace engine
