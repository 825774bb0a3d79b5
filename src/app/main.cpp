// toyswap: the program. In a window the mouse is the finger; --headless runs the same frame
// loop on fixed steps with no display, for tests and scripted play.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 0;  // headless: frames to step
  std::uint64_t seed = 1;
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "toyswap: %s\nusage: toyswap [--headless [--frames N]] [--seed N]\n", why);
  std::exit(2);
}

bool ParseNumber(std::string_view text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const std::string s(text);
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) Usage("a flag is missing its value");
      return argv[++i];
    };
    long long n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      if (!ParseNumber(value(), n) || n < 0) Usage("--frames takes a whole number");
      o.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!ParseNumber(value(), n)) Usage("--seed takes a whole number");
      o.seed = static_cast<std::uint64_t>(n);
    } else {
      Usage(("unknown argument " + std::string(a)).c_str());
    }
  }
  return o;
}

int RunHeadless(const Options& o) {
  engine::Scene scene(o.seed);
  for (int i = 0; i < o.frames; ++i)
    scene.Step(1.0f / 60.0f);
  return 0;
}

int RunWindow(const Options& o) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr,
                 "toyswap: no display to open a window on (%s); run it under xvfb-run, or use "
                 "--headless\n",
                 SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("toyswap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 960, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "toyswap: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  engine::Scene scene(o.seed);
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  while (running) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) running = false;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    double dt =
        static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    if (dt > 0.1) dt = 0.1;  // a long stall (a dragged window, a debugger) is clamped
    scene.Step(static_cast<float>(dt));
    SDL_SetRenderDrawColor(renderer, 0xfd, 0xf1, 0xe6, 0xff);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  return o.headless ? RunHeadless(o) : RunWindow(o);
}
