#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class Scene;
}

namespace toyswap {

struct WindowOptions {
  std::uint64_t seed = 1;
  int width = 540;  // the window's first size; it can be resized
  int height = 960;
};

// Builds the scene in a window and runs it until the window is closed: the mouse and touch
// go to the scene's pointer, typed text to the focused field, and every frame steps the
// scene by the real time since the last one (a stall counts as 0.1 s at most), then draws
// it. Returns the program's exit code; without a display it says, in one line, to run it
// under xvfb-run or with --headless, and returns 1.
int RunWindow(const WindowOptions& options, const std::function<void(engine::Scene&)>& build);

}  // namespace toyswap
