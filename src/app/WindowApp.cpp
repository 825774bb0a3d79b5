#include "app/WindowApp.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowRaise.h"
#include "platform/input/PointerDevice.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/input/TextInput.h"
#include "platform/lifecycle/LifeCycle.h"
#include "platform/lifecycle/WindowPlace.h"
#include "platform/render/FontLocator.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/WorkerThread.h"
#include "platform/tween/TweenEngine.h"

namespace toyswap {

namespace {

int NoDisplay(const char* why) {
  std::fprintf(stderr,
               "toyswap: no display to open a window on (%s); run it under xvfb-run, or use "
               "--headless\n",
               why);
  return 1;
}

// SDL falls back to an invisible off-screen window when there is no display; a window
// nobody can see is no window, unless someone asked for that driver by name.
bool AskedForVideoDriver() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && *asked;
}

bool InvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

// A start that failed: the line goes to standard error, and to the player in a box.
void ShowFailure(const WindowOptions& options, const std::string& line) {
  std::fprintf(stderr, "toyswap: %s\n", line.c_str());
  if (options.showFailure) {
    options.showFailure(line);
  } else {
    const std::string text = "toyswap cannot start: " + line;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "toyswap", text.c_str(), nullptr);
  }
}

double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// F11, or Alt+Enter: the keys that switch between the window and the whole screen.
bool IsFullscreenKey(const SDL_Event& ev) {
  if (ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) return false;
  const SDL_Keycode key = ev.key.keysym.sym;
  return key == SDLK_F11 ||
         ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT) != 0);
}

// The desktop window: its size and place, kept between runs, and the whole-screen switch.
// On the whole screen the renderer letterboxes the portrait picture as in any window.
class DesktopWindow {
 public:
  DesktopWindow(SDL_Window* window, engine::KeyValueStore* store)
      : window_(window), store_(store) {}

  // Puts the window where the last run left it (fitted to today's displays), then shows it.
  void PlaceAndShow() {
    std::optional<engine::WindowPlace> fitted;
    if (store_) {
      if (const auto kept = engine::LoadWindowPlace(*store_)) {
        std::vector<engine::WindowPlace> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
          SDL_Rect r{};
          if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        fitted = engine::FitWindowPlace(*kept, displays);
      }
    }
    if (fitted) {
      SDL_SetWindowSize(window_, fitted->width, fitted->height);
      SDL_SetWindowPosition(window_, fitted->x, fitted->y);
    }
    SDL_ShowWindow(window_);
    if (fitted) {
      // Some window managers put the frame, not the window inside it, where a window not
      // yet shown asks to be: once shown, it is moved again, so that it sits where the last
      // run noted it rather than creeping down by a title bar each run.
      SDL_PumpEvents();
      int x = 0, y = 0;
      SDL_GetWindowPosition(window_, &x, &y);
      if (x != fitted->x || y != fitted->y) SDL_SetWindowPosition(window_, fitted->x, fitted->y);
    }
    Note();
  }

  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) Note();  // the place to come back to
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      std::fprintf(stderr, "toyswap: cannot switch the whole screen: %s\n", SDL_GetError());
  }

  // The window was moved or resized: note its place while it is a plain window (the whole
  // screen, a maximized or a minimized window are not places to come back to).
  void Handle(const SDL_Event& ev) {
    if (ev.type != SDL_WINDOWEVENT) return;
    if (ev.window.event == SDL_WINDOWEVENT_MOVED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      Note();
  }

  // Writes the noted place to the store (the caller, or the life cycle, flushes).
  void Keep() {
    if (store_ && place_) engine::SaveWindowPlace(*store_, *place_);
  }

 private:
  void Note() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
      return;
    }
    engine::WindowPlace p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    if (p.width > 0 && p.height > 0) place_ = p;
  }

  SDL_Window* window_;
  engine::KeyValueStore* store_;
  std::optional<engine::WindowPlace> place_;
};

// When the next frame is due: at most 60 frames a second (a display without vertical sync,
// or frames that were not drawn, would otherwise step the game as fast as the core runs),
// and 15 while nothing moves but the endless idle loops (pulses, turning stars): no tween
// that ends is running, the pictures asked for ahead are made, and no one has touched the
// window for two seconds. Any input ends the wait at once, so a touch is answered in the
// very next frame, at the full rate.
class FramePacer {
 public:
  explicit FramePacer(engine::Scene& scene) : scene_(scene) {}

  void Heard(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL:
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
        lastInput_ = Seconds();
        break;
      default:
        break;
    }
  }

  void FrameStarts() { frameStart_ = Seconds(); }

  int MillisecondsToNextFrame() const {
    const double period = Calm() ? kCalmSeconds : kBusySeconds;
    const double left = frameStart_ + period - Seconds();
    return left > 0.0 ? static_cast<int>(left * 1000.0) : 0;
  }

 private:
  static constexpr double kBusySeconds = 1.0 / 60.0;
  static constexpr double kCalmSeconds = 1.0 / 15.0;
  static constexpr double kInputSeconds = 2.0;

  bool Calm() const {
    if (Seconds() - lastInput_ < kInputSeconds) return false;
    const auto* tweens = scene_.Find<engine::TweenEngine>();
    if (tweens && tweens->EndingCount() > 0) return false;
    const auto* render = scene_.Find<engine::RenderSystem>();
    return !render || render->PreparedProgress().Done();
  }

  engine::Scene& scene_;
  double frameStart_ = 0.0;
  double lastInput_ = 0.0;
};

// Says when the first frame was presented, when the second has been stepped, and when a
// frame was presented with every picture in place (no stand-in left), for a benchmark
// watching the program from outside.
class FrameAnnouncer {
 public:
  void AfterFrame(engine::Scene& scene) {
    if (!second_ && scene.FrameCount() >= 2) {
      second_ = true;
      Say("second frame done");
    }
    const auto* render = scene.Find<engine::RenderSystem>();
    const engine::Renderer* renderer = render ? render->GetRenderer() : nullptr;
    if (!renderer || renderer->Stats().framesDrawn == drawn_) return;
    drawn_ = renderer->Stats().framesDrawn;
    if (!presented_) {
      presented_ = true;
      Say("first frame presented");
    }
    // A stand-in's full picture is made after a frame is drawn: the frame after the last of
    // them is made is the first to show them all.
    const bool made = render->PreparedProgress().Done();
    if (!sharp_ && made && (madeBefore_ || renderer->Stats().standIns == 0)) {
      sharp_ = true;
      Say("every picture in place");
    }
    madeBefore_ = made;
  }

 private:
  static void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
  }
  std::uint64_t drawn_ = 0;
  bool presented_ = false, sharp_ = false, madeBefore_ = false, second_ = false;
};

}  // namespace

int RunWindow(const WindowOptions& options, const SceneMaker& makeScene, int failCode) {
  if (!AskedForVideoDriver() && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
    return NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return NoDisplay(SDL_GetError());
  if (!AskedForVideoDriver() && InvisibleDriver()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return NoDisplay("only an off-screen video driver is available");
  }
  std::string error;
  // The game's font is part of what it needs to start, as in a headless run.
  if (!engine::LocateFontFamily(engine::kDefaultFontFamily, &error)) {
    ShowFailure(options, error);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return failCode;
  }
  engine::WindowRenderer::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.startHidden = true;  // placed where the last run left it, then shown
  auto renderer = engine::WindowRenderer::Create(windowOptions, &error);
  if (!renderer) {
    ShowFailure(options, error);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 1;
  }
  engine::WindowRenderer* window = renderer.get();
  // The first frame, and a screen opened before its pictures are made, show sooner:
  // large pictures are first drawn from half-size stand-ins for a frame or two. On one core
  // the first frame makes its pictures whole: with no helper thread to make the full ones
  // beside the game, they would come long after (each frame between paying for its draw).
  renderer->SetStandIns(true);
  renderer->SetFirstFrameStandIns(engine::WorkerThread::UsableCores() > 1);

  int code = 0;
  std::unique_ptr<engine::Scene> made = makeScene(std::move(renderer), &error);
  if (!made) {
    // The renderer, and with it the hidden window, went with the failed boot. A window
    // already playing on the folder comes forward; otherwise the player reads why.
    if (!options.dataDir.empty() && AskToRaise(options.dataDir)) {
      std::fprintf(stderr, "toyswap: %s\n", error.c_str());
    } else {
      ShowFailure(options, error);
    }
    code = failCode;
  }
  if (made) {
    engine::Scene& scene = *made;
    engine::SdlInputFeed feed(
        scene.Get<engine::PointerDevice>(), scene.Get<engine::TextInput>(),
        [window](engine::Vec2 p) { return window->WindowToReference(p.x, p.y); });

    DesktopWindow desktop(window->Window(), scene.Find<engine::KeyValueStore>());
    desktop.PlaceAndShow();
    engine::LifeCycle life(scene, &Seconds);
    life.OnPause.Add([&desktop] { desktop.Keep(); });
    // A second copy's ask arrives on the listener's thread as an event of our own.
    const Uint32 raiseEvent = SDL_RegisterEvents(1);
    std::optional<RaiseListener> raise;
    if (!options.dataDir.empty() && raiseEvent != static_cast<Uint32>(-1)) {
      raise.emplace(options.dataDir, [raiseEvent] {
        SDL_Event ask{};
        ask.type = raiseEvent;
        SDL_PushEvent(&ask);
      });
    }

    FrameAnnouncer announcer;
    auto* render = scene.Find<engine::RenderSystem>();
    // A frame that would look like the last one is not drawn again (software GL pays for
    // every pixel of every frame), unless the window system lost the window's picture.
    if (render) render->SetDrawOnlyChanges(true);
    FramePacer pacer(scene);
    bool running = true;
    const auto handle = [&](const SDL_Event& ev) {
      if (ev.type == SDL_QUIT) running = false;
      if (ev.type == raiseEvent) {
        if (SDL_GetWindowFlags(window->Window()) & SDL_WINDOW_MINIMIZED)
          SDL_RestoreWindow(window->Window());
        SDL_RaiseWindow(window->Window());
        return;
      }
      pacer.Heard(ev);
      const bool lost =
          ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET ||
          (ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                                          ev.window.event == SDL_WINDOWEVENT_RESTORED));
      if (render && lost) render->RedrawNextFrame();
      if (IsFullscreenKey(ev)) {
        if (ev.type == SDL_KEYDOWN && ev.key.repeat == 0) desktop.ToggleFullscreen();
        return;  // not the text field's Enter
      }
      life.Handle(ev);
      desktop.Handle(ev);
      feed.Handle(ev);
    };
    while (running) {
      SDL_Event ev;
      // Paused (hidden, minimized), the loop sleeps until the window system says something;
      // running, until the next frame is due or something happens.
      if (life.Paused()) {
        if (SDL_WaitEvent(&ev)) handle(ev);
      } else if (const int wait = pacer.MillisecondsToNextFrame(); wait > 0) {
        if (SDL_WaitEventTimeout(&ev, wait)) handle(ev);
      }
      int w = 0, h = 0;
      SDL_GetWindowSize(window->Window(), &w, &h);
      feed.SetWindowSize({static_cast<float>(w), static_cast<float>(h)});
      while (SDL_PollEvent(&ev))
        handle(ev);
      if (!running) break;
      feed.SyncTextInput();
      pacer.FrameStarts();
      life.Frame();
      if (options.announceFrames) announcer.AfterFrame(scene);
    }
    desktop.Keep();
    if (auto* store = scene.Find<engine::KeyValueStore>()) store->Flush();
  }
  made.reset();
  // The scene (and with it the renderer and its window) is gone before video stops.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return code;
}

}  // namespace toyswap
