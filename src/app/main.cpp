// toyswap: the program. In a window the mouse is the finger; --headless runs the same frame
// loop on fixed steps with no display, for tests and scripted play.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/DemoScene.h"
#include "app/WindowApp.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 0;          // headless: frames to step
  std::string screenshot;  // headless: a PNG of the last frame
  std::uint64_t seed = 1;
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "toyswap: %s\nusage: toyswap [--headless [--frames N] [--screenshot FILE.png]] "
               "[--seed N]\n",
               why);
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
    } else if (a == "--screenshot") {
      o.screenshot = std::string(value());
    } else if (a == "--seed") {
      if (!ParseNumber(value(), n)) Usage("--seed takes a whole number");
      o.seed = static_cast<std::uint64_t>(n);
    } else {
      Usage(("unknown argument " + std::string(a)).c_str());
    }
  }
  if (!o.screenshot.empty() && !o.headless) Usage("--screenshot needs --headless");
  return o;
}

void BuildScene(engine::Scene& scene) {
  toyswap::BuildDemoScene(scene, TOYSWAP_SOURCE_CONTENT_DIR);
}

int RunHeadless(const Options& o) {
  engine::Scene scene(o.seed);
  engine::HeadlessRenderer* out = nullptr;
  if (!o.screenshot.empty()) {
    std::string error;
    auto renderer = engine::HeadlessRenderer::Create(1080, 1920, &error);
    if (!renderer) {
      std::fprintf(stderr, "toyswap: %s\n", error.c_str());
      return 1;
    }
    out = renderer.get();
    scene.Emplace<engine::RenderSystem>(scene, std::move(renderer));
  }
  BuildScene(scene);
  for (int i = 0; i < o.frames; ++i)
    scene.Step(1.0f / 60.0f);
  if (out) {
    scene.Get<engine::RenderSystem>().DrawFrame();
    std::string error;
    if (!out->SavePng(o.screenshot, &error)) {
      std::fprintf(stderr, "toyswap: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  if (o.headless) return RunHeadless(o);
  toyswap::WindowOptions window;
  window.seed = o.seed;
  return toyswap::RunWindow(window, BuildScene);
}
