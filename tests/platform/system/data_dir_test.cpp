/*
 * Checks how the data folder is chosen and made usable. The first test gives ResolveDataDir a
 * table of overrides and a lookup over a local map, so the process environment plays no part, and
 * compares the path that comes back. The others run EnsureWritableDir on real folders inside a
 * ScratchDir, where an empty optional means success and a value carries the message to inspect.
 */
#include "platform/system/DataDir.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using test_support::ScratchDir;

TEST(DataDir, ResolvesFromTheOverrideThenXdgThenHome) {
  struct Case {
    std::optional<std::string> overrideDir;
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const std::string cwd = fs::current_path().string();
  // An override wins and gets no program name added, but it is made absolute and tidied:
  // saves/../run becomes cwd + "/run". XDG_DATA_HOME counts only when absolute, so relative/data
  // and "" both fall through to HOME. An empty override differs from no override: it gives an
  // empty path even with XDG_DATA_HOME set.
  const Case cases[] = {
      {"/srv/play", "/x", "/home/p", "/srv/play"},
      {"saves/../run", "/x", "/home/p", cwd + "/run"},
      {std::nullopt, "/x/data", "/home/p", "/x/data/toyswap"},
      {std::nullopt, "relative/data", "/home/p", "/home/p/.local/share/toyswap"},
      {std::nullopt, "", "/home/p", "/home/p/.local/share/toyswap"},
      {std::nullopt, nullptr, "/home/p", "/home/p/.local/share/toyswap"},
      {std::nullopt, nullptr, nullptr, ""},
      {std::string(), "/x", "/home/p", ""},
  };
  for (const Case& c : cases) {
    std::map<std::string, const char*> env{{"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}};
    const auto lookup = [&](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second;
    };
    EXPECT_EQ(engine::ResolveDataDir("toyswap", c.overrideDir, lookup).string(), c.expected)
        << (c.overrideDir ? *c.overrideDir : "(none)") << " " << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(DataDir, MakesMissingFoldersPrivateAndLeavesNothingBehind) {
  ScratchDir dir;
  const fs::path target = dir.Path() / "a" / "b" / "toyswap";
  ASSERT_FALSE(engine::EnsureWritableDir(target).has_value());
  for (const fs::path& p : {dir.Path() / "a", dir.Path() / "a" / "b", target}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. The parents made on the way
    // must be 0700 too, not just the last folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  EXPECT_TRUE(fs::is_empty(target));
  // An existing folder is fine as it is.
  EXPECT_FALSE(engine::EnsureWritableDir(target).has_value());
}

TEST(DataDir, FailsWithOneLineNamingTheFolder) {
  ScratchDir dir;
  std::ofstream(dir.Path() / "file") << "x";
  for (const fs::path& bad : {dir.Path() / "file", dir.Path() / "file" / "toyswap", fs::path()}) {
    const auto error = engine::EnsureWritableDir(bad);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_NE(error->Message().find(bad.string()), std::string::npos);
    EXPECT_EQ(error->Message().find('\n'), std::string::npos);
  }
}

TEST(DataDir, FailsOnAFolderThatTakesNoFiles) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ScratchDir dir;
  const fs::path locked = dir.Path() / "locked";
  fs::create_directory(locked);
  // Without the write bit the folder can be entered and listed but takes no new entry, so both
  // using it and making "inner" below it must fail.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const auto error = engine::EnsureWritableDir(locked);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->Message().find("not writable"), std::string::npos);
  EXPECT_TRUE(engine::EnsureWritableDir(locked / "inner").has_value());
}

}  // namespace
