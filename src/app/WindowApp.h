#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Renderer;
class Scene;
}  // namespace engine

namespace toyswap {

struct WindowOptions {
  int width = 540;  // the window's first size; it can be resized
  int height = 960;
  // For the start-up benchmarks: prints "first frame presented" on standard output once the
  // first frame's present has returned, "second frame done" once the second frame has been
  // stepped, and "every picture in place" once a frame has been presented with no stand-in
  // left (see Renderer::SetStandIns).
  bool announceFrames = false;
  // Shows the one line of a start that failed, after it went to standard error: a window
  // started from the desktop's menu has no terminal to say it in. Empty: SDL's simple
  // message box. (Tests pass their own.)
  std::function<void(const std::string& line)> showFailure;
  // The data folder the game plays on: the window comes forward when a second copy started
  // on it asks (app/WindowRaise.h), and a second copy asks. Empty: neither.
  std::filesystem::path dataDir;
};

// Opens the window and runs the game in it until the player closes it: the mouse and touch
// are the finger, the real clock drives the frames (a long stall is clamped to 0.1 s).
// Hidden or minimized, the game pauses and the loop sleeps in SDL_WaitEvent (see
// engine::LifeCycle); F11 and Alt+Enter switch to the whole screen and back; the window's
// size and place are kept in the store and found again at the next start.
// `makeScene` builds the game on the window's renderer; it returns null and the one line
// saying why when the game cannot start, and RunWindow then shows that line and returns
// `failCode` (so does a missing font, as in a headless run); when a window already plays on
// the data folder, that window is asked to come forward instead of the line being shown. Without a
// display it says so in one line and returns 1.
using SceneMaker = std::function<std::unique_ptr<engine::Scene>(std::unique_ptr<engine::Renderer>,
                                                                std::string* error)>;
int RunWindow(const WindowOptions& options, const SceneMaker& makeScene, int failCode);

}  // namespace toyswap
