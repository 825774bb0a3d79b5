#include "app/WindowApp.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/input/PointerDevice.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/input/TextInput.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowRenderer.h"
#include "platform/scene/Scene.h"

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

}  // namespace

int RunWindow(const WindowOptions& options, const SceneMaker& makeScene, int failCode) {
  if (!AskedForVideoDriver() && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
    return NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return NoDisplay(SDL_GetError());
  if (!AskedForVideoDriver() && InvisibleDriver()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return NoDisplay("only an off-screen video driver is available");
  }
  engine::WindowRenderer::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  std::string error;
  auto renderer = engine::WindowRenderer::Create(windowOptions, &error);
  if (!renderer) {
    std::fprintf(stderr, "toyswap: %s\n", error.c_str());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 1;
  }
  engine::WindowRenderer* window = renderer.get();

  int code = 0;
  std::unique_ptr<engine::Scene> made = makeScene(std::move(renderer));
  if (!made) code = failCode;
  if (made) {
    engine::Scene& scene = *made;
    engine::SdlInputFeed feed(
        scene.Get<engine::PointerDevice>(), scene.Get<engine::TextInput>(),
        [window](engine::Vec2 p) { return window->WindowToReference(p.x, p.y); });

    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    while (running) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window->Window(), &w, &h);
      feed.SetWindowSize({static_cast<float>(w), static_cast<float>(h)});
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) running = false;
        feed.Handle(ev);
      }
      feed.SyncTextInput();
      const Uint64 now = SDL_GetPerformanceCounter();
      double dt =
          static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
      last = now;
      if (dt > 0.1) dt = 0.1;  // a long stall (a dragged window, a debugger) is clamped
      scene.Step(static_cast<float>(dt));
    }
  }
  made.reset();
  // The scene (and with it the renderer and its window) is gone before video stops.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return code;
}

}  // namespace toyswap
