// toyswap: the program. In a window the mouse is the finger; --headless runs the same game
// on fixed 1/60 s frames with no display, for tests and scripted play.
//
//   toyswap [--data-dir DIR] [--seed N] [--set key=value]...
//   toyswap --headless [--data-dir DIR] [--seed N] [--set key=value]... [--script FILE | -]
//           [--screen WIDTHxHEIGHT] [--safe-area TOP,RIGHT,BOTTOM,LEFT] [--render]
//   toyswap --help | --version
//
// Headless, the software renderer draws only when a script's `shot` asks for a picture
// (scripted play runs far faster than real time); --render draws every frame, as a window
// does.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ContentDir.h"
#include "app/GameBoot.h"
#include "app/ScriptRunner.h"
#include "app/WindowApp.h"
#include "game/Version.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/render/FontLocator.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/DataDir.h"
#include "platform/system/OpenAddress.h"
#include "scene/Sounds.h"

namespace {

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::uint64_t seed = 1;
  std::vector<std::string> overrides;
  std::string script;  // headless: a file, or "-" for standard input
  int width = 1080;    // headless: the frame's size (--screen WxH)
  int height = 1920;
  engine::SafeInsets insets;  // headless: a phone's notch and home bar (--safe-area)
  // headless: the run's sound, mixed in game time, played through SDL's audio device when
  // the run ends (SDL_AUDIODRIVER=disk records it), instead of the silent recording sink
  bool audioDevice = false;
  bool render = false;          // headless: draw every frame, not only for a `shot`
  bool announceFrames = false;  // window: say when the first frame and the sharp one show
};

constexpr const char* kUsage =
    "usage: toyswap [--headless [--script FILE|-] [--screen WxH] [--render] [--audio-device]] "
    "[--data-dir DIR] [--seed N] [--set key=value]...\n"
    "       toyswap --help | --version\n";

constexpr const char* kHelp =
    "\n"
    "Trade toys with a cheerful robot and pop bubbles on pop-it boards. Without options the\n"
    "game opens its window (the mouse is the finger); --headless plays the same game with no\n"
    "window, for tests and scripted play.\n"
    "\n"
    "Options (a value may also follow an equals sign, --seed=7; -- ends the options):\n"
    "  --headless        run without a window on fixed 1/60 s frames (tests, scripted play)\n"
    "  --script FILE|-   with --headless: play the commands of FILE (- reads standard input)\n"
    "  --screen WxH      with --headless: the frame's size in pixels (default 1080x1920)\n"
    "  --safe-area T,R,B,L  with --headless: the edges a phone keeps for its notch and home\n"
    "                    bar, in pixels of the frame (default 0,0,0,0)\n"
    "  --render          with --headless: draw every frame, as a window does (default: only\n"
    "                    when a shot asks)\n"
    "  --audio-device    with --headless: play the run's sound through SDL's audio device\n"
    "  --data-dir DIR    keep the saved data in DIR (default $XDG_DATA_HOME/toyswap)\n"
    "  --seed N          seed the game's one random source (default 1)\n"
    "  --set key=value   override one of the game's settings (may repeat); an unknown key is\n"
    "                    an error\n"
    "  -h, --help        print this and exit\n"
    "  --version         print the game's version and exit\n"
    "\n"
    "Script commands (one a line, # starts a comment; a target T is an object's path of names,\n"
    "Parent/Child, or a point X,Y in pixels of the 1080 x 1920 reference screen):\n"
    "  wait S            let S seconds of game time pass\n"
    "  frames N          step N frames of 1/60 s\n"
    "  tap T             press and release on T, as a finger would\n"
    "  press T, move T, release\n"
    "                    put the finger down on T, move it to T, lift it\n"
    "  drag T to T [over S]\n"
    "                    drag from one target to the other (over 0.3 s unless given)\n"
    "  dump              print the game's state as one line of JSON\n"
    "  inspect PATH      print one object and its children as JSON\n"
    "  shot FILE.png     write a screenshot\n"
    "  ad watch, ad close\n"
    "                    watch the rewarded advertisement to its end, or close it early\n"
    "\n"
    "Environment:\n"
    "  TOYSWAP_<KEY>     a setting, its key upper-cased with dots as underscores (the\n"
    "                    profile's key: TOYSWAP_PROFILE_KEY); --set overrides it\n"
    "  XDG_DATA_HOME     where the data folder is made (default ~/.local/share)\n"
    "  XDG_STATE_HOME, XDG_CACHE_HOME\n"
    "                    where the logs and the pictures kept between runs go with the\n"
    "                    default data folder (default ~/.local/state, ~/.cache)\n"
    "  DISPLAY, WAYLAND_DISPLAY\n"
    "                    the display the window opens on\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER\n"
    "                    the window's and the sound's drivers (SDL_AUDIODRIVER=disk records\n"
    "                    the sound to a file)\n"
    "\n"
    "Exit status:\n"
    "  0    the game ended, or the script ran to its end\n"
    "  1    no display to open the window on\n"
    "  2    a wrong argument, a failed script command, or a start that failed: broken\n"
    "       content or settings, a missing font, a data folder that cannot be written or is\n"
    "       in use by another copy (the window shows the same line in a message box)\n"
    "  128+N  stopped by signal N (SIGTERM, SIGINT and SIGHUP save everything first)\n";

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "toyswap: %s\n%s", why.c_str(), kUsage);
  std::exit(2);
}

bool ParseSeed(std::string_view text, std::uint64_t& out) {
  if (text.empty() || text.size() > 19) return false;
  std::uint64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  out = v;
  return true;
}

// The options as GNU programs take them: a value in the next argument or after '='
// (--seed 7, --seed=7), and "--" ending the options. The game takes no other arguments.
Options Parse(int argc, char** argv) {
  Options o;
  bool warnedKey = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--") {
      if (i + 1 < argc) Usage("unexpected argument " + std::string(argv[i + 1]));
      break;
    }
    std::optional<std::string> attached;  // --name=value
    if (a.starts_with("--")) {
      if (const auto eq = a.find('='); eq != std::string_view::npos) {
        attached = std::string(a.substr(eq + 1));
        a = a.substr(0, eq);
      }
    }
    const auto value = [&]() -> std::string {
      if (attached) return *attached;
      if (i + 1 >= argc) Usage(std::string(a) + " is missing its value");
      return argv[++i];
    };
    const auto flag = [&] {
      if (attached) Usage(std::string(a) + " takes no value");
    };
    if (a == "--help" || a == "-h") {
      flag();
      std::printf("%s%s", kUsage, kHelp);
      std::exit(0);
    } else if (a == "--version") {
      flag();
      std::printf("%s %s\n", toyswap::kGameName, toyswap::GameVersion());
      std::exit(0);
    } else if (a == "--headless") {
      flag();
      o.headless = true;
    } else if (a == "--render") {
      flag();
      o.render = true;
    } else if (a == "--announce-frames") {
      flag();
      o.announceFrames = true;
    } else if (a == "--audio-device") {
      flag();
      o.audioDevice = true;
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--seed") {
      if (!ParseSeed(value(), o.seed)) Usage("--seed takes a whole number");
    } else if (a == "--set") {
      o.overrides.push_back(value());
      // The command line of a running program is readable by every user of the machine.
      const std::string& set = o.overrides.back();
      if (set.substr(0, set.find('=')) == "profile.key" && !warnedKey) {
        warnedKey = true;
        std::fprintf(stderr,
                     "toyswap: warning: --set profile.key can be read by other users of this "
                     "computer (in its list of processes); set TOYSWAP_PROFILE_KEY instead\n");
      }
    } else if (a == "--script") {
      o.script = value();
    } else if (a == "--screen") {
      const std::string size = value();
      const auto x = size.find('x');
      std::uint64_t w = 0, h = 0;
      if (x == std::string::npos || !ParseSeed(size.substr(0, x), w) ||
          !ParseSeed(size.substr(x + 1), h) || w < 90 || h < 90 || w > 8192 || h > 8192) {
        Usage("--screen takes WIDTHxHEIGHT in pixels, e.g. 1080x2340");
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--safe-area") {
      const std::string edges = value();
      std::uint64_t v[4] = {};
      std::size_t at = 0;
      bool ok = true;
      for (int i = 0; i < 4 && ok; ++i) {
        const std::size_t comma = i < 3 ? edges.find(',', at) : edges.size();
        ok = comma != std::string::npos && ParseSeed(edges.substr(at, comma - at), v[i]) &&
             v[i] <= 8192;
        at = comma + 1;
      }
      if (!ok) Usage("--safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels, e.g. 141,0,102,0");
      o.insets = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                  static_cast<float>(v[3])};
    } else {
      Usage("unknown argument " + std::string(argv[i]));
    }
  }
  if (!o.script.empty() && !o.headless) Usage("--script needs --headless");
  if (o.audioDevice && !o.headless) Usage("--audio-device needs --headless");
  if (o.render && !o.headless) Usage("--render needs --headless");
  if (o.announceFrames && o.headless) Usage("--announce-frames needs a window");
  return o;
}

toyswap::BootOptions BootFrom(const Options& o, const std::filesystem::path& content) {
  toyswap::BootOptions boot;
  boot.contentDir = content;
  boot.dataDir = o.dataDir;
  boot.seed = o.seed;
  boot.overrides = o.overrides;
  return boot;
}

// SIGTERM, SIGINT and SIGHUP end a headless run the way the end of its script does: the
// scene goes, and with it the store, which writes what is pending first. (In a window SDL
// turns them into the quit event.)
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int signal) {
  gStopSignal = signal;
}

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a read of the script stops at once
  for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    sigaction(signal, &action, nullptr);
}

int RunHeadless(const Options& o, const std::filesystem::path& content) {
  CatchStopSignals();
  toyswap::BootOptions boot = BootFrom(o, content);
  boot.backend = toyswap::BootOptions::Backend::Headless;
  boot.headlessWidth = o.width;
  boot.headlessHeight = o.height;
  boot.insets = o.insets;
  if (o.audioDevice) {
    auto device = std::make_unique<engine::SdlAudioBackend>();
    device->SetHoldUntilStop(true);
    boot.audio = std::move(device);
  }
  toyswap::BootResult booted = toyswap::BootGame(std::move(boot));
  if (!booted.scene) {
    std::fprintf(stderr, "toyswap: %s\n", booted.error.c_str());
    return booted.exitCode;
  }
  if (auto* render = booted.scene->Find<engine::RenderSystem>()) {
    render->SetDrawEveryFrame(o.render);
    // Drawn every frame as a window is, large pictures first show as stand-ins, as there;
    // a `shot` always waits for the full pictures.
    if (render->GetRenderer()) render->GetRenderer()->SetStandIns(o.render);
  }
  toyswap::ScriptRunner runner(*booted.scene, std::cout);
  runner.StopWhen(&gStopSignal);
  runner.Frames(1);  // the start step and the first frame, as a window would show it
  if (o.script.empty()) return 0;
  std::ifstream file;
  std::istream* in = &std::cin;
  if (o.script != "-") {
    file.open(o.script);
    if (!file) {
      std::fprintf(stderr, "toyswap: cannot read the script %s\n",
                   engine::Log::Printable(o.script).c_str());
      return 2;
    }
    in = &file;
  }
  std::string error;
  const int code = runner.RunAll(*in, &error);
  if (code != 0) std::fprintf(stderr, "toyswap: %s\n", error.c_str());
  if (gStopSignal != 0) {
    std::fprintf(stderr, "toyswap: stopped by signal %d\n", static_cast<int>(gStopSignal));
    return 128 + gStopSignal;
  }
  return code;
}

int RunGameWindow(const Options& o, const std::filesystem::path& content) {
  const toyswap::SceneMaker make = [&o, &content](std::unique_ptr<engine::Renderer> renderer,
                                                  std::string* error) {
    toyswap::BootOptions boot = BootFrom(o, content);
    boot.backend = toyswap::BootOptions::Backend::Window;
    boot.renderer = std::move(renderer);
    boot.audio = std::make_unique<engine::SdlAudioBackend>();
    toyswap::BootResult booted = toyswap::BootGame(std::move(boot));
    if (!booted.scene) *error = booted.error;
    return std::move(booted.scene);
  };
  // The window's frames follow the real clock: none of them waits for the sounds' worker.
  toyswap::SetSoundTiming(toyswap::SoundTiming::NeverWait);
  toyswap::WindowOptions window;
  window.announceFrames = o.announceFrames;
  window.dataDir = engine::ResolveDataDir(toyswap::kGameName, o.dataDir);
  return toyswap::RunWindow(window, make, 2);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetProgramName(toyswap::kGameName);
  const Options o = Parse(argc, argv);
  const std::filesystem::path content = toyswap::FindContentDir();
  // An installed game's own fonts, read before the system's (a game run from its build
  // folder has none and uses the system's).
  std::error_code ec;
  if (std::filesystem::is_directory(content / "fonts", ec))
    engine::SetShippedFontFolder(content / "fonts");
  return o.headless ? RunHeadless(o, content) : RunGameWindow(o, content);
}
