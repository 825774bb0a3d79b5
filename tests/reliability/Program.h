#pragma once

// The game's program (toyswap) run as a child process, driven through its standard input
// with `--script -` and read from its standard output, the way another program would play
// it. The child can be killed at any moment.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reliability {

class GameProcess {
 public:
  struct Options {
    std::vector<std::string> args;  // after the program's name
    bool asNobody = false;          // when run by the superuser: drop to the nobody user
    std::string program = TOYSWAP_BINARY;
  };
  // NAME=value entries added to the environment of the next Start.
  void AddEnvironment(std::vector<std::string> entries) { extraEnv_ = std::move(entries); }

  GameProcess() = default;
  ~GameProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    CloseAll();
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Starts the program; false (with the reason) when it cannot be started.
  bool Start(const Options& o, std::string* why) {
    // A child that has died must fail the test, not end it: writing to it is an error, not
    // a signal.
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
      *why = "pipe failed";
      return false;
    }
    std::vector<std::string> argv = {o.program};
    argv.insert(argv.end(), o.args.begin(), o.args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
      cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // The program's own leak checks (sanitizer builds) know the system libraries' caches.
    std::vector<std::string> env = {std::string("LSAN_OPTIONS=suppressions=") +
                                    TOYSWAP_LSAN_SUPPRESSIONS + ":print_suppressions=0"};
    // The machine's own settings overrides (TOYSWAP_...) stay out, as they do in-process.
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      if (entry.rfind("LSAN_OPTIONS=", 0) != 0 && entry.rfind("TOYSWAP_", 0) != 0) {
        env.emplace_back(*e);
      }
    }
    env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
    std::vector<char*> cenv;
    for (std::string& e : env)
      cenv.push_back(e.data());
    cenv.push_back(nullptr);
    const bool drop = o.asNobody && geteuid() == 0;
    pid_ = fork();
    if (pid_ < 0) {
      *why = "fork failed";
      return false;
    }
    if (pid_ == 0) {
      // The child: only async-signal-safe calls until exec.
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      if (drop && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
        _exit(126);
      }
      execve(cargv[0], cargv.data(), cenv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    fcntl(err_, F_SETFL, O_NONBLOCK);
    return true;
  }

  // Sends one line of script. False when the child is gone.
  bool Send(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(in_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }

  // The next line the child prints; nothing at its end. Its standard error is read on the
  // way, so a child that logs a lot never stalls on a full pipe.
  std::optional<std::string> ReadLine() {
    for (;;) {
      if (const auto nl = outBuffer_.find('\n'); nl != std::string::npos) {
        std::string line = outBuffer_.substr(0, nl);
        outBuffer_.erase(0, nl + 1);
        return line;
      }
      if (out_ < 0) return std::nullopt;
      pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
      if (poll(fds, err_ >= 0 ? 2 : 1, -1) < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      if (err_ >= 0 && fds[1].revents != 0) DrainErrors();
      if (fds[0].revents == 0) continue;
      char chunk[65536];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(out_);
        out_ = -1;
        continue;
      }
      outBuffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  void Kill() { Signal(SIGKILL); }
  void Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }

  // Waits for the child to end, reading what it still prints; its wait status.
  int Wait() {
    if (pid_ <= 0) return status_;
    CloseInput();
    while (ReadLine()) {
    }
    DrainErrors(true);
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status_;
  }

  // Reads the child's standard error until it holds `text`; false when it ends first.
  bool WaitForError(const std::string& text) {
    while (errors_.find(text) == std::string::npos) {
      if (err_ < 0) return false;
      pollfd fd{err_, POLLIN, 0};
      if (poll(&fd, 1, -1) < 0 && errno != EINTR) return false;
      DrainErrors();
    }
    return true;
  }

  // What the child wrote to its standard error so far (all of it once it has ended).
  const std::string& Errors() {
    DrainErrors();
    return errors_;
  }

 private:
  void DrainErrors(bool toEnd = false) {
    if (err_ < 0) return;
    if (toEnd) fcntl(err_, F_SETFL, 0);
    char chunk[4096];
    for (;;) {
      const ssize_t n = read(err_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) {
        close(err_);
        err_ = -1;
      }
      if (n <= 0) break;
      errors_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  void CloseAll() {
    for (int* fd : {&in_, &out_, &err_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  pid_t pid_ = -1;
  int status_ = 0;
  int in_ = -1, out_ = -1, err_ = -1;
  std::string outBuffer_;
  std::string errors_;
  std::vector<std::string> extraEnv_;
};

// Whether a child can run the program as the nobody user where the tests run as the
// superuser (some containers take that right away, and a checkout in a private folder is
// out of that user's reach); true when the tests do not run as the superuser.
inline bool CanDropToNobody() {
  if (geteuid() != 0) return true;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const bool dropped = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
    _exit(dropped && access(TOYSWAP_BINARY, X_OK) == 0 &&
                  access(TOYSWAP_SOURCE_DIR "/content/settings.json", R_OK) == 0
              ? 0
              : 1);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lines of a text.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace reliability
