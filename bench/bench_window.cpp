// The desktop window as the player meets it: the real program started on a virtual display
// (Xvfb, started here) and watched from outside, paired run for run with a bare SDL2 window
// program of the same kind (`window_peer.cpp`: a window, an SDL renderer, one SDL_ttf text).
//
//   BM_WindowStart/0      a returning player's start (the raster cache filled by an earlier
//                         window): from the spawn to the line `toyswap --announce-frames`
//                         prints once the first frame's present has returned (`game_ms`,
//                         the benchmark's time), the peer's start to its first present in
//                         the same round (`peer_ms`), their ratio (`ratio`, the median of
//                         the rounds' ratios in the median row), the second frame after
//                         the first present (`second_frame_ms`), the start to the first
//                         frame with every picture at its full size (`sharp_ms`) and each
//                         program's peak resident memory by then (`rss_mb`, `peer_rss_mb`)
//   BM_WindowStart/1      the same with the raster cache emptied before every start, as on
//                         the first start after installing
//   BM_WindowIdle/0..2    the main menu, the trade screen and the pop screen, shown and left
//                         alone: the program's CPU use over 5 s (`cpu_percent`, every thread;
//                         the peer's beside it, `peer_cpu_percent`), reached by clicks on the
//                         display (xdotool)
//
//   taskset -c 3 build/<dir>/bench/bench_window
//
// Pinned, the virtual display shares the core with the program, as a window system shares a
// phone's. The game and the peer run with SDL's dummy audio driver (the machine may have no
// sound device); both draw through the display's GL in software here.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/Game.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A program started with `env` added to the environment, its standard output read line by
// line as it comes.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> vars = env;
    for (char** e = environ; *e; ++e)
      vars.emplace_back(*e);  // later entries lose to the earlier ones
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& v : vars)
      envp.push_back(v.data());
    envp.push_back(nullptr);
    start_ = Clock::now();
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    out_ = out[0];
  }
  ~Child() {
    End();
    if (out_ >= 0) close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Seconds from the spawn until the program printed `line` (it may have already), or a
  // negative number when it ended or took longer than `limit` seconds.
  double WaitForLine(const std::string& line, double limit) {
    for (;;) {
      for (std::size_t end; (end = text_.find('\n')) != std::string::npos;) {
        seen_.emplace(text_.substr(0, end), Since(start_));
        text_.erase(0, end + 1);
      }
      if (const auto it = seen_.find(line); it != seen_.end()) return it->second;
      const double left = limit - Since(start_);
      if (left <= 0) return -1.0;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
      char buffer[512];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) return -1.0;
      text_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  // CPU seconds the program has used so far, every thread.
  double CpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(all.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  // Ends the program as a window system does at logout (SDL makes it the quit event) and
  // returns its peak resident memory in MB.
  double End() {
    if (pid_ <= 0) return 0.0;
    kill(pid_, SIGTERM);
    int status = 0;
    rusage usage{};
    const auto start = Clock::now();
    while (wait4(pid_, &status, WNOHANG, &usage) == 0) {
      if (Since(start) > 5.0) kill(pid_, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
  }

 private:
  pid_t pid_ = 0;
  int out_ = -1;
  std::string text_;
  std::map<std::string, double> seen_;  // each line once, when it came
  Clock::time_point start_;
};

// A virtual display for the benchmark's windows, and the run's environment for them.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fd[2];
    if (pipe2(fd, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The display goes with this program, however it ends (an abort too).
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (fd[1] == 3) {
        fcntl(3, F_SETFD, 0);  // -displayfd 3, kept open across the exec
      } else {
        dup2(fd[1], 3);  // a copy without close-on-exec
      }
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
            "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fd[1]);
    std::string number;
    char c;
    pollfd p{fd[0], POLLIN, 0};
    while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fd[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fd[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Ok() const { return !name_.empty(); }
  std::vector<std::string> Env() const {
    return {"DISPLAY=" + name_, "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY="};
  }
  // Runs an xdotool command on this display; true when it succeeded.
  bool Xdotool(const std::string& arguments) const {
    const std::string command = "DISPLAY=" + name_ + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

 private:
  pid_t pid_ = 0;
  std::string name_;
};

VirtualDisplay& Display() {
  static VirtualDisplay display;
  return display;
}

constexpr const char* kPresented = "first frame presented";
constexpr const char* kSharp = "every picture in place";
constexpr const char* kSecond = "second frame done";

// A returning player's data folder: the consent answered (headless), then one window start
// that has drawn every picture of the menu at the window's size, so the raster cache holds
// what a window's start reads back.
class ReturningWindowFolder {
 public:
  ReturningWindowFolder() {
    const bench::ChildRun consent =
        bench::RunChild({TOYSWAP_PROGRAM, "--headless", "--data-dir", dir_.Path(), "--script", "-"},
                        "tap AcceptButton\nwait 1\n");
    if (!consent.ok || !Display().Ok()) return;
    Child first({TOYSWAP_PROGRAM, "--announce-frames", "--data-dir", dir_.Path()}, Display().Env());
    ok_ = first.WaitForLine(kSharp, 30.0) > 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  bool Ok() const { return ok_; }
  const std::string& Path() const { return dir_.Path(); }

 private:
  bench::TempDir dir_;
  bool ok_ = false;
};

std::vector<std::string> Game(const std::string& folder) {
  return {TOYSWAP_PROGRAM, "--announce-frames", "--data-dir", folder};
}

void BM_WindowStart(benchmark::State& state) {
  const bool firstStart = state.range(0) == 1;
  if (!Display().Ok()) {
    state.SkipWithError("no virtual display (Xvfb)");
    return;
  }
  ReturningWindowFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("the game's window did not start");
    return;
  }
  for (auto _ : state) {
    if (firstStart) {
      std::error_code ec;
      std::filesystem::remove_all(folder.Path() + "/cache", ec);
    }
    double game = -1, second = -1, sharp = -1, rss = 0, peer = -1, peerRss = 0;
    {
      Child run(Game(folder.Path()), Display().Env());
      game = run.WaitForLine(kPresented, 30.0);
      second = game > 0 ? run.WaitForLine(kSecond, 30.0) : -1.0;
      sharp = game > 0 ? run.WaitForLine(kSharp, 30.0) : -1.0;
      rss = run.End();
    }
    {
      Child run({TOYSWAP_WINDOW_PEER}, Display().Env());
      peer = run.WaitForLine(kPresented, 30.0);
      peerRss = run.End();
    }
    if (game <= 0 || sharp <= 0 || peer <= 0) {
      state.SkipWithError("a window did not show its first frame");
      return;
    }
    state.SetIterationTime(game);
    state.counters["game_ms"] = game * 1e3;
    state.counters["peer_ms"] = peer * 1e3;
    state.counters["ratio"] = game / peer;
    state.counters["sharp_ms"] = sharp * 1e3;
    // The second frame: from the first present to the second frame's end (its events, step
    // and draw); the music starts in it or later.
    state.counters["second_frame_ms"] = second > 0 ? (second - game) * 1e3 : -1.0;
    state.counters["rss_mb"] = rss;
    state.counters["peer_rss_mb"] = peerRss;
  }
}
BENCHMARK(BM_WindowStart)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Where to click on the window for an object, from the same game booted here: the window
// is the 9:16 reference screen at half size, and xdotool counts from its top left.
std::string ClickAt(const char* object) {
  bench::QuietLog quiet;
  bench::Game game;
  game.Frames(2);
  const engine::Vec2 p = game.Point(object);
  return std::to_string(static_cast<int>(p.x / 2.0f)) + " " +
         std::to_string(static_cast<int>((1920.0f - p.y) / 2.0f));
}

void BM_WindowIdle(benchmark::State& state) {
  const int screen = static_cast<int>(state.range(0));
  if (!Display().Ok()) {
    state.SkipWithError("no virtual display (Xvfb)");
    return;
  }
  ReturningWindowFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("the game's window did not start");
    return;
  }
  const char* const buttons[] = {nullptr, "TradeModeButton", "PopModeButton"};
  const std::string click = buttons[screen] ? ClickAt(buttons[screen]) : "";
  constexpr double kSeconds = 5.0;
  for (auto _ : state) {
    double cpu = 0, peerCpu = 0;
    {
      Child run(Game(folder.Path()), Display().Env());
      if (run.WaitForLine(kSharp, 30.0) <= 0) {
        state.SkipWithError("the game's window did not start");
        return;
      }
      if (!click.empty() &&
          !Display().Xdotool("search --sync --name '^toyswap$' mousemove --window %1 " + click +
                             " click 1")) {
        state.SkipWithError("xdotool could not click on the window");
        return;
      }
      // The screen opens, its pictures are made, its opening animations end.
      std::this_thread::sleep_for(std::chrono::seconds(4));
      const double before = run.CpuSeconds();
      const auto start = Clock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
      cpu = (run.CpuSeconds() - before) / Since(start);
    }
    {
      Child run({TOYSWAP_WINDOW_PEER}, Display().Env());
      if (run.WaitForLine(kPresented, 30.0) <= 0) {
        state.SkipWithError("the peer's window did not start");
        return;
      }
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const double before = run.CpuSeconds();
      const auto start = Clock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
      peerCpu = (run.CpuSeconds() - before) / Since(start);
    }
    state.SetIterationTime(kSeconds);
    state.counters["cpu_percent"] = cpu * 100.0;
    state.counters["peer_cpu_percent"] = peerCpu * 100.0;
  }
  const char* const names[] = {"MainMenuCanvas", "GameCanvas", "PopCanvas"};
  state.SetLabel(names[screen]);
}
BENCHMARK(BM_WindowIdle)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
