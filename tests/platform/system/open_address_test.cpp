/*
 * Checks which addresses may leave the game and how an allowed one reaches an outside program.
 * Refusal gives a reason or nothing, so an empty result means the address may open. Both openers
 * are driven through Open, which returns false for a refused address. The process tests write
 * small shell scripts into a scratch folder, and call WaitForAll before reading what a script
 * wrote, because the child runs on its own.
 */
#include "platform/system/OpenAddress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The destructor brings stderr back even when an ASSERT returns early. It switches it on outright,
// so a nested guard would end the quiet for the outer one.
class QuietLog {
 public:
  QuietLog() { Log::SetStderrEnabled(false); }
  ~QuietLog() { Log::SetStderrEnabled(true); }
};

// An allow-list: https:// and the store's own scheme, and nothing else whatever it is.
TEST(AddressPolicy, OpensOnlyHttpsAndStoreAddresses) {
  QuietLog quiet;
  const AddressPolicy policy;
  const char* allowed[] = {
      "https://example.org/terms",
      "HTTPS://EXAMPLE.ORG/Terms?lang=en#top",
      "https://example.org/%7Euser/a;b?x=$(id)&y='q'",
      "market://details?id=com.example.toyswap",
      "MARKET:details",
  };
  for (const char* address : allowed)
    EXPECT_FALSE(policy.Refusal(address)) << address << ": " << *policy.Refusal(address);

  // string_view lets one entry carry a NUL: its length of 22 covers the 20 characters up to the
  // slash, the NUL and the x, where a C string would end at the slash.
  const std::string_view refused[] = {
      "",
      "example.org",
      "http://example.org",
      "ftp://example.org/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "data:text/html,hi",
      "admin:///etc/shadow",
      "smb://198.51.100.7/share",
      "ssh://host",
      "x-scheme-handler:foo",
      "itms-apps://itunes.apple.com/app/id1",  // another store's scheme
      "marketplace://details",
      "market:",
      "https:",
      "https:example.org",
      "https:///no-host",
      "https://?q",
      "-https://example.org",
      " https://example.org",
      "https://exa mple.org",
      "https://example.org/\n",
      "https://example.org\t",
      "https://example.org/\x7f",
      std::string_view("https://example.org/\0x", 22),
      "https://\xc3\xa9xample.org",
      "https://example.org/\"quoted\"",
      "https://example.org/<script>",
      "https://example.org/a|b",
      "https://example.org/a`b`",
      "https://example.org/a\\b",
      "https://example.org/{x}",
      "https://example.org/%zz",
      "https://example.org/%4",
  };
  for (std::string_view address : refused)
    EXPECT_TRUE(policy.Refusal(address)) << '"' << address << '"';
  // 20 + 5000 = 5020 characters, each one legal, so only the length can cause this refusal.
  EXPECT_TRUE(policy.Refusal("https://example.org/" + std::string(5000, 'a')));
}

TEST(RecordingAddressOpener, KeepsWhatWouldOpenAndLogsEachRefusal) {
  QuietLog quiet;
  ScopedLogCapture log;
  RecordingAddressOpener opener;
  EXPECT_TRUE(opener.Open("https://example.org/terms"));
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_FALSE(opener.Open("https://example.org/\nsecond line"));
  EXPECT_TRUE(opener.Open("market://details?id=x"));
  EXPECT_EQ(opener.Opened(),
            (std::vector<std::string>{"https://example.org/terms", "market://details?id=x"}));
  EXPECT_EQ(opener.Refused().size(), 2u);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[0].find("file:///etc/passwd"), std::string::npos);
  // A refused address cannot break the log into two lines.
  EXPECT_EQ(log.Lines()[1].find('\n'), std::string::npos);
  EXPECT_NE(log.Lines()[1].find("\\x0a"), std::string::npos) << log.Lines()[1];
}

// A stand-in for the desktop's opener: it writes the arguments it got, one a line, and
// fails when asked to.
class DesktopAddressOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_ = (dir_ / "opener").string();
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it runs. It writes the argument count, then each argument, so one address gives 1 and the
    // address on two lines. It appends, so a second run adds to the first.
    std::ofstream(script_) << "#!/bin/sh\n"
                              "printf '%s\\n' \"$#\" \"$@\" >> '"
                           << (dir_ / "args").string()
                           << "'\n"
                              "case \"$1\" in *fail*) exit 4;; esac\n";
    chmod(script_.c_str(), 0755);
  }
  std::string Args() const {
    std::ifstream in(dir_ / "args");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  test_support::ScratchDir scratch_{"toyswap-open"};
  // Declared after scratch_ because members are initialised in declaration order and this one
  // reads scratch_.
  const fs::path dir_ = scratch_.Path();
  std::string script_;
  QuietLog quiet_;
};

TEST_F(DesktopAddressOpenerTest, PassesTheAddressAsOneArgumentNoShellReads) {
  DesktopAddressOpener opener(script_);
  const std::string address = "https://example.org/a;touch%20pwned&b=$(touch${IFS}x)'";
  // Braces are no address characters: this one is refused before anything starts.
  ScopedLogCapture log;
  EXPECT_FALSE(opener.Open(address));
  EXPECT_EQ(opener.Running(), 0u);
  EXPECT_EQ(log.Lines().size(), 1u);

  const std::string quoted = "https://example.org/a;touch%20pwned&b=$(touch%20x)'";
  // One opener at a time: two children started together may write in either order.
  EXPECT_TRUE(opener.Open(quoted));
  opener.WaitForAll();
  EXPECT_TRUE(opener.Open("market://details?id=com.example.toyswap"));
  opener.WaitForAll();
  EXPECT_EQ(opener.Running(), 0u);
  EXPECT_EQ(Args(), "1\n" + quoted + "\n1\nmarket://details?id=com.example.toyswap\n");
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(DesktopAddressOpenerTest, SaysWhenTheProgramFailsOrIsMissing) {
  ScopedLogCapture log;
  {
    DesktopAddressOpener opener(script_);
    // True because the program started. Its status 4 is known only once it has ended, so the
    // failure reaches the log and not this return value.
    EXPECT_TRUE(opener.Open("https://example.org/fail"));
    opener.WaitForAll();
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("exit status 4"), std::string::npos) << log.Lines()[0];

  DesktopAddressOpener missing((dir_ / "no-such-program").string());
  EXPECT_FALSE(missing.Open("https://example.org"));
  EXPECT_EQ(missing.Running(), 0u);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[1].find("cannot start"), std::string::npos) << log.Lines()[1];
}

// The opener (and the browser it starts) gets neither the game's settings from the
// environment (the profile key among them) nor any file the game holds open.
TEST_F(DesktopAddressOpenerTest, TheProgramGetsNoKeyAndNoFilesOfTheGames) {
  const fs::path seen = dir_ / "seen";
  const std::string probe = (dir_ / "probe").string();
  // ${NAME-none} prints none only for an unset variable and an empty line for one set to nothing,
  // which tells removal from blanking. The braces run in the script's own shell, so $$ is the
  // process whose descriptor 57 is looked up.
  std::ofstream(probe)
      << "#!/bin/sh\n"
         "{ printf '%s\\n' \"${TOYSWAP_PROFILE_KEY-none}\" \"${DESKTOP_SESSION_NAME-none}\"\n"
         "  if [ -e /proc/$$/fd/57 ]; then echo open; else echo closed; fi\n"
         "} > '"
      << seen.string() << "'\n";
  chmod(probe.c_str(), 0755);
  // A file a library opened without close-on-exec (the fonts do), at a number of its own.
  const int font = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(font, 0);
  // dup2 leaves close-on-exec off on the new descriptor, so 57 would pass to the child unless the
  // opener prevents it. The script looks for this same number.
  ASSERT_EQ(::dup2(font, 57), 57);
  ::close(font);
  ::setenv("TOYSWAP_PROFILE_KEY", "mockquiltbarnfog", 1);
  ::setenv("DESKTOP_SESSION_NAME", "playroom", 1);
  DesktopAddressOpener opener(probe);
  EXPECT_TRUE(opener.Open("https://example.org/terms"));
  // The variables and descriptor 57 must stay in place while the child starts, and its output is
  // complete only once it has ended.
  opener.WaitForAll();
  ::unsetenv("TOYSWAP_PROFILE_KEY");
  ::unsetenv("DESKTOP_SESSION_NAME");
  ::close(57);
  std::ifstream in(seen);
  // The second line, playroom, shows that the environment is filtered and not emptied: an ordinary
  // variable still gets through.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "none\nplayroom\nclosed\n");
}

}  // namespace
}  // namespace engine
