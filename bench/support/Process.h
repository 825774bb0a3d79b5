#pragma once
// Runs the game's program as a child process, the way a player's launcher would, and
// watches it from outside: when its first output line arrives, when it ends, and the peak
// resident memory the kernel counted for it.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildRun {
  bool ok = false;              // started, and ended with exit code 0
  double firstLineSeconds = 0;  // from the spawn to the first line on its standard output
  double exitSeconds = 0;       // from the spawn to its end
  long peakRssKiB = 0;          // the kernel's high-water mark of its resident memory
  std::string output;           // everything it printed
};

// Starts `argv` with `script` on its standard input and its error output discarded.
// With keepInputOpen the input stays open until the first output line has arrived (the
// program then reads the end of its script and stops), so the first line can be timed
// before any teardown starts.
inline ChildRun RunChild(const std::vector<std::string>& argv, const std::string& script,
                         bool keepInputOpen = false) {
  ChildRun run;
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return run;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const auto since = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    return run;
  }
  // Scripts here are far smaller than a pipe's buffer, so this write never waits.
  if (!script.empty() && write(in[1], script.data(), script.size()) < 0) {
    close(in[1]);
    in[1] = -1;
  }
  if (!keepInputOpen && in[1] >= 0) {
    close(in[1]);
    in[1] = -1;
  }
  char buffer[4096];
  bool seenLine = false;
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
    if (!seenLine && run.output.find('\n') != std::string::npos) {
      seenLine = true;
      run.firstLineSeconds = since();
      if (in[1] >= 0) {
        close(in[1]);
        in[1] = -1;
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.exitSeconds = since();
  run.peakRssKiB = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace bench
