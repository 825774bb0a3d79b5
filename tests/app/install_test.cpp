// The desktop install, as a player's machine gets it: `cmake --install` of this build into
// a fresh prefix, then the installed program run from there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string output;  // standard output and error together
};

// Runs a program (no shell) with the leak checker told about the system libraries' leaks.
Outcome RunProgram(const std::vector<std::string>& args) {
  Outcome run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<std::string> env = {std::string("LSAN_OPTIONS=suppressions=") +
                                  TOYSWAP_LSAN_SUPPRESSIONS};
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).rfind("LSAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
  }
  std::vector<char*> argv, envp;
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
      run.output.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(out[0]);
  return run;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's own answers to a person at a terminal: help and version exit 0, a wrong
// argument exits 2 with the usage.
TEST(ProgramArguments, HelpAndVersionAnswerAndExitZero) {
  const Outcome help = RunProgram({TOYSWAP_BINARY, "--help"});
  EXPECT_EQ(help.code, 0) << help.output;
  EXPECT_NE(help.output.find("usage: toyswap"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("--data-dir DIR"), std::string::npos) << help.output;

  const Outcome version = RunProgram({TOYSWAP_BINARY, "--version"});
  EXPECT_EQ(version.code, 0) << version.output;
  EXPECT_EQ(version.output, std::string("toyswap ") + TOYSWAP_PROJECT_VERSION + "\n");

  const Outcome wrong = RunProgram({TOYSWAP_BINARY, "--jump"});
  EXPECT_EQ(wrong.code, 2) << wrong.output;
  EXPECT_NE(wrong.output.find("unknown argument --jump"), std::string::npos) << wrong.output;
  EXPECT_NE(wrong.output.find("usage: toyswap"), std::string::npos) << wrong.output;
}

// Options as GNU programs take them: a value after '=' as well as in the next argument, and
// "--" ending the options; a wrong one exits 2 naming it.
TEST(ProgramArguments, ValuesAfterEqualsAndWrongOnesNamed) {
  test_support::ScratchDir scratch("toyswap-args");
  const std::string data = (scratch.Path() / "data").string();
  const std::string script = (scratch.Path() / "dump.script").string();
  std::ofstream(script) << "dump\n";
  const Outcome joined = RunProgram(
      {TOYSWAP_BINARY, "--headless", "--seed=3", "--data-dir=" + data, "--script=" + script, "--"});
  EXPECT_EQ(joined.code, 0) << joined.output;
  EXPECT_NE(joined.output.find("\"screen\":\"consent\""), std::string::npos) << joined.output;

  const struct {
    std::vector<std::string> args;
    const char* says;
  } wrong[] = {
      {{"--headless", "--seed=x"}, "--seed takes a whole number"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--headless", "--", "extra"}, "unexpected argument extra"},
      {{"--headless", "--data-dir", data, "--set", "ads.lenght=5", "--script", script},
       "\"ads.lenght\": is not a setting"},
  };
  for (const auto& c : wrong) {
    std::vector<std::string> args = {TOYSWAP_BINARY};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = RunProgram(args);
    EXPECT_EQ(run.code, 2) << c.says << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = root_ / "prefix";
    const fs::path build = fs::path(TOYSWAP_BINARY).parent_path().parent_path();
    // Installs of one build take turns: each writes the build's install manifest.
    const int lock =
        open((build / "install-test.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    flock(lock, LOCK_EX);
    const Outcome install =
        RunProgram({"cmake", "--install", build.string(), "--prefix", prefix_.string()});
    close(lock);
    ASSERT_EQ(install.code, 0) << install.output;
  }
  // The installed game, headless, on a data folder of its own: its state after start-up.
  Outcome Play(const fs::path& program) {
    const fs::path script = root_ / "dump.script";
    std::ofstream(script) << "dump\n";
    return RunProgram({program.string(), "--headless", "--data-dir", (root_ / "data").string(),
                       "--script", script.string()});
  }

  test_support::ScratchDir scratch_{"toyswap-install"};
  const fs::path root_ = scratch_.Path();
  fs::path prefix_;
};

// What every install holds, under `bin` (bin, or games in the Debian games layout) and
// `data` (share, or share/games); the menu entry, the metainfo, the icons, the man page and
// the notices are under share/ in either layout, where desktops look.
void ExpectTheInstalledTree(const fs::path& prefix, const std::string& bin,
                            const std::string& data) {
  EXPECT_TRUE(fs::is_regular_file(prefix / bin / "toyswap"));
  const fs::path game = prefix / data / "toyswap";
  for (const char* file :
       {"settings.json", "catalogue.json", "sprites/menu/logo.svg", "fonts/comfortaa/regular.ttf",
        "fonts/comfortaa/bold.ttf", "fonts/comfortaa/OFL.txt"})
    EXPECT_TRUE(fs::is_regular_file(game / file)) << file;
  // Only what the game reads: the art's notes stay in the source tree.
  EXPECT_FALSE(fs::exists(game / "STYLE.md"));
  EXPECT_FALSE(fs::exists(game / "sprites/index.md"));

  // The menu entry names the program by its absolute path: this prefix is not /usr.
  const fs::path entry = prefix / "share/applications/toyswap.desktop";
  const std::string desktop = ReadFile(entry);
  EXPECT_NE(desktop.find("Exec=" + (prefix / bin / "toyswap").string() + "\n"), std::string::npos)
      << desktop;
  EXPECT_NE(desktop.find("Icon=toyswap\n"), std::string::npos);
  EXPECT_NE(desktop.find("SingleMainWindow=true\n"), std::string::npos);
  const Outcome validate = RunProgram({"desktop-file-validate", entry.string()});
  if (validate.code != 127 && validate.code != -1) {
    // Debian 12's validator predates the SingleMainWindow key (in the entry's format since
    // its version 1.5) and names it; anything else it says is a fault.
    std::string rest;
    std::istringstream lines(validate.output);
    for (std::string line; std::getline(lines, line);)
      if (line.find("\"SingleMainWindow\"") == std::string::npos) rest += line + "\n";
    EXPECT_EQ(rest, "");
  }
  const fs::path metainfo = prefix / "share/metainfo/org.toyswap.toyswap.metainfo.xml";
  EXPECT_NE(
      ReadFile(metainfo).find(std::string("<release version=\"") + TOYSWAP_PROJECT_VERSION + "\""),
      std::string::npos);
  const Outcome appstream = RunProgram({"appstreamcli", "validate", "--no-net", metainfo.string()});
  if (appstream.code != 127 && appstream.code != -1) {
    EXPECT_EQ(appstream.code, 0) << appstream.output;
  }

  const fs::path icons = prefix / "share/icons/hicolor";
  EXPECT_TRUE(fs::is_regular_file(icons / "scalable/apps/toyswap.svg"));
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string png =
        ReadFile(icons / (std::to_string(size) + "x" + std::to_string(size) + "/apps/toyswap.png"));
    ASSERT_GE(png.size(), 24u) << size;
    // The PNG's header: its width and height, big-endian, at bytes 16 and 20.
    const auto word = [&](std::size_t at) {
      return (static_cast<unsigned char>(png[at]) << 24) |
             (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) |
             static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(png.substr(1, 3), "PNG") << size;
    EXPECT_EQ(word(16), size);
    EXPECT_EQ(word(20), size);
  }
  EXPECT_GT(fs::file_size(prefix / "share/man/man6/toyswap.6.gz"), 500u);
  for (const char* file : {"LICENSE", "copyright"})
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/toyswap" / file)) << file;
  const std::string notices = ReadFile(prefix / "share/doc/toyswap/copyright");
  for (const char* part :
       {"SDL2_image", "SDL2_ttf", "FreeType Project", "nlohmann-json", "OFL-1.1", "musl", "libcxx"})
    EXPECT_NE(notices.find(part), std::string::npos) << part;
}

TEST_F(Install, PutsEachPieceInItsStandardPlace) {
  ExpectTheInstalledTree(prefix_, "bin", "share");
}

// A packager's Debian layout: the program in games/, the game's files in share/games/, the
// menu entry, the metainfo and the icons where desktops look. It is another build of the
// same sources (the program knows where its content is from the layout), made as this
// build was configured; the compiler cache makes it quick after the first time.
TEST_F(Install, TheDebianGamesLayoutKeepsTheDesktopsPlaces) {
  const fs::path build = fs::path(TOYSWAP_BINARY).parent_path().parent_path() / "games-layout";
  const fs::path prefix = root_ / "games-prefix";
  const int lock =
      open((build.parent_path() / "install-test.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  flock(lock, LOCK_EX);
  // The objects are this build's own in all but their folder, which the cache need not see.
  setenv("CCACHE_NOHASHDIR", "1", 1);
  const Outcome configure =
      RunProgram({TOYSWAP_CMAKE, "-S", TOYSWAP_SOURCE_DIR, "-B", build.string(), "-G",
                  TOYSWAP_GENERATOR, std::string("-DCMAKE_BUILD_TYPE=") + TOYSWAP_BUILD_TYPE,
                  std::string("-DTOYSWAP_SANITIZE=") + TOYSWAP_SANITIZE_AS,
                  std::string("-DCMAKE_C_COMPILER=") + TOYSWAP_C_COMPILER,
                  std::string("-DCMAKE_CXX_COMPILER=") + TOYSWAP_CXX_COMPILER,
                  "-DBUILD_TESTING=OFF", "-DTOYSWAP_BUILD_BENCH=OFF",
                  "-DCMAKE_INSTALL_BINDIR=games", "-DCMAKE_INSTALL_DATADIR=share/games"});
  const Outcome built = configure.code == 0
                            ? RunProgram({TOYSWAP_CMAKE, "--build", build.string(), "-j", "3",
                                          "--target", "toyswap", "toyswap_packaging"})
                            : Outcome{};
  const Outcome install =
      built.code == 0
          ? RunProgram({TOYSWAP_CMAKE, "--install", build.string(), "--prefix", prefix.string()})
          : Outcome{};
  unsetenv("CCACHE_NOHASHDIR");
  close(lock);
  ASSERT_EQ(configure.code, 0) << configure.output;
  ASSERT_EQ(built.code, 0) << built.output;
  ASSERT_EQ(install.code, 0) << install.output;

  ExpectTheInstalledTree(prefix, "games", "share/games");
  EXPECT_FALSE(fs::exists(prefix / "bin"));
  EXPECT_FALSE(fs::exists(prefix / "share/toyswap"));
  const Outcome run = Play(prefix / "games/toyswap");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("\"screen\":\"consent\""), std::string::npos) << run.output;
}

TEST_F(Install, TheInstalledGameReadsTheContentOfItsOwnPrefix) {
  const Outcome first = Play(prefix_ / "bin/toyswap");
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("\"screen\":\"consent\""), std::string::npos) << first.output;

  // Settings that only the installed copy has: the game must stop on them.
  std::ofstream(prefix_ / "share/toyswap/settings.json", std::ios::trunc)
      << R"({"profile.key": "not16"})";
  const Outcome tampered = Play(prefix_ / "bin/toyswap");
  EXPECT_EQ(tampered.code, 2) << tampered.output;
  EXPECT_NE(tampered.output.find("profile.key"), std::string::npos) << tampered.output;

  // The prefix moved elsewhere still finds its own content.
  const fs::path moved = root_ / "moved";
  fs::rename(prefix_, moved);
  EXPECT_EQ(Play(moved / "bin/toyswap").code, 2);
}

// A copy outside its build folder is an installed one: it plays only its own prefix's
// content, and says which file it misses rather than playing the source tree's.
TEST_F(Install, AnInstalledProgramWithoutItsContentSaysWhatIsMissing) {
  const fs::path lone = root_ / "lone/bin/toyswap";
  fs::create_directories(lone.parent_path());
  fs::copy_file(prefix_ / "bin/toyswap", lone);
  const Outcome run = Play(lone);
  EXPECT_EQ(run.code, 2) << run.output;
  EXPECT_NE(run.output.find((root_ / "lone/share/toyswap/settings.json").string()),
            std::string::npos)
      << run.output;
}

// The installed game's font is its own: with no font known to the system, it still starts.
TEST_F(Install, TheInstalledGameBringsItsOwnFont) {
  const fs::path empty = root_ / "fonts.conf";
  std::ofstream(empty) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  setenv("FONTCONFIG_FILE", empty.c_str(), 1);
  const Outcome installed = Play(prefix_ / "bin/toyswap");
  // The program in its build folder has no font of its own, and says where to find one.
  const Outcome built = Play(TOYSWAP_BINARY);
  unsetenv("FONTCONFIG_FILE");
  EXPECT_EQ(installed.code, 0) << installed.output;
  EXPECT_EQ(built.code, 2) << built.output;
  EXPECT_NE(built.output.find("Comfortaa"), std::string::npos) << built.output;
  EXPECT_EQ(built.output.find("scripts/"), std::string::npos) << built.output;
}

}  // namespace
