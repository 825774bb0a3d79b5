#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Screen.h"

namespace engine {
class AddressOpener;
class AudioBackend;
class KeyValueStore;
class Renderer;
class Scene;
class Settings;
}  // namespace engine

namespace toyswap {

// How to start the game: where its content and data are, which backends to use.
struct BootOptions {
  enum class Backend { Window, Headless };
  Backend backend = Backend::Headless;
  std::filesystem::path contentDir;              // empty: the source tree's content/
  std::optional<std::string> dataDir;            // --data-dir; ignored when `store` is given
  std::unique_ptr<engine::KeyValueStore> store;  // tests: the store to start on
  std::uint64_t seed = 1;
  std::vector<std::string> overrides;  // --set key=value, in order
  bool render = true;                  // headless: draw into the software frame
  int headlessWidth = 1080;            // headless: the frame's size in pixels (a taller
  int headlessHeight = 1920;           // phone: 1080 x 2340)
  // The screen's safe-area insets in output pixels (a headless run's --safe-area; the
  // page sets its own as the browser reports them).
  engine::SafeInsets insets;
  // Backends made by the program (the window's renderer and audio device). What is not
  // given is made here: a software frame, a recording audio sink, and the desktop's
  // address opener in a window or a recording one headless.
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::AudioBackend> audio;
  std::unique_ptr<engine::AddressOpener> opener;
  // Looks up environment variables (settings overrides, the data folder); the default is
  // the process environment. Tests pass their own so the machine's variables stay out.
  std::function<const char*(const char*)> environment;
};

struct BootResult {
  std::unique_ptr<engine::Scene> scene;  // the game, ready for its first frame
  std::filesystem::path dataDir;         // empty when the store was given
  std::string error;                     // one line, when the game cannot start
  int exitCode = 0;                      // 2 for bad content, settings or data folder
};

// Reads the settings, opens the data folder and the store, reads the catalogue, sets up
// the backends as scene facilities and builds the game's scene.
BootResult BootGame(BootOptions options);

}  // namespace toyswap
