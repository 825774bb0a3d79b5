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

TEST_F(Install, PutsEachPieceInItsStandardPlace) {
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin/toyswap"));
  for (const char* file : {"settings.json", "catalogue.json", "sprites/menu/logo.svg"})
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/toyswap" / file)) << file;
  // Only what the game reads: the art's notes stay in the source tree.
  EXPECT_FALSE(fs::exists(prefix_ / "share/toyswap/STYLE.md"));
  EXPECT_FALSE(fs::exists(prefix_ / "share/toyswap/sprites/index.md"));

  const fs::path entry = prefix_ / "share/applications/toyswap.desktop";
  const std::string desktop = ReadFile(entry);
  EXPECT_NE(desktop.find("Exec=toyswap\n"), std::string::npos);
  EXPECT_NE(desktop.find("Icon=toyswap\n"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/icons/hicolor/scalable/apps/toyswap.svg"));
  const Outcome validate = RunProgram({"desktop-file-validate", entry.string()});
  if (validate.code != 127 && validate.code != -1) {
    EXPECT_EQ(validate.code, 0) << validate.output;
    EXPECT_EQ(validate.output, "");
  }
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

TEST_F(Install, AProgramWithNoInstalledContentUsesTheSourceTree) {
  const fs::path lone = root_ / "lone/bin/toyswap";
  fs::create_directories(lone.parent_path());
  fs::copy_file(prefix_ / "bin/toyswap", lone);
  const Outcome run = Play(lone);
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("\"screen\":\"consent\""), std::string::npos) << run.output;
}

}  // namespace
