#pragma once

// What the reliability tests share: a scratch folder, the store file of a data folder, and
// the real game booted on a data folder the way the program boots it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "platform/audio/AudioBackend.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/SqliteStore.h"
#include "platform/system/OpenAddress.h"
#include "support/ScratchDir.h"

namespace reliability {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it, also what a test made read-only.
using TempFolder = test_support::ScratchDir;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline fs::path StoreFile(const fs::path& dataDir) {
  return dataDir / "store.sqlite3";
}

// Opens the store of a data folder as the game would, hands it to `edit`, flushes and
// closes it (which folds its log into the file).
inline void EditStore(const fs::path& dataDir,
                      const std::function<void(engine::KeyValueStore&)>& edit) {
  std::string why;
  auto store = engine::SqliteStore::Open(StoreFile(dataDir).string(), &why);
  ASSERT_TRUE(store) << why;
  edit(*store);
  ASSERT_TRUE(store->Flush());
}

// The files in a folder whose names hold `part` (the copies a store moved aside).
inline std::vector<fs::path> FilesNamed(const fs::path& dir, const std::string& part) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().filename().string().find(part) != std::string::npos) {
      out.push_back(entry.path());
    }
  }
  return out;
}

inline std::string SourceDir() {
  return TOYSWAP_SOURCE_DIR;
}

// The real game on a data folder: the settings file of `contentDir` (the shipped content
// when empty), the store in the folder, the catalogue, headless backends with no drawing.
// The machine's environment stays out unless a test passes its own.
struct BootSetup {
  fs::path dataDir;
  fs::path contentDir;
  std::vector<std::string> overrides;
  std::uint64_t seed = 1;
  bool render = false;  // draw each frame into a software frame of this size
  int width = 1080;
  int height = 1920;
  std::unique_ptr<engine::KeyValueStore> store;  // instead of the folder's store
  std::function<const char*(const char*)> environment = [](const char*) -> const char* {
    return nullptr;
  };
};

inline BootSetup OnFolder(const fs::path& dataDir) {
  BootSetup setup;
  setup.dataDir = dataDir;
  return setup;
}

// The store, when the setup holds one, goes to the game.
inline toyswap::BootResult Boot(BootSetup& setup) {
  toyswap::BootOptions o;
  o.backend = toyswap::BootOptions::Backend::Headless;
  o.render = setup.render;
  o.headlessWidth = setup.width;
  o.headlessHeight = setup.height;
  o.store = std::move(setup.store);
  o.contentDir = setup.contentDir;
  if (!setup.dataDir.empty()) o.dataDir = setup.dataDir.string();
  o.seed = setup.seed;
  o.overrides = setup.overrides;
  o.environment = setup.environment;
  return toyswap::BootGame(std::move(o));
}
inline toyswap::BootResult Boot(BootSetup&& setup) {
  return Boot(setup);
}

// Plays script lines on a running game, as `toyswap --headless --script` would; what
// `dump` prints is returned. A line that fails fails the test.
inline std::string Play(engine::Scene& scene, const std::string& lines) {
  std::ostringstream out;
  toyswap::ScriptRunner runner(scene, out);
  std::istringstream in(lines);
  std::string error;
  EXPECT_EQ(runner.RunAll(in, &error), 0) << error;
  return out.str();
}

}  // namespace reliability
