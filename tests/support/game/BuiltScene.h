#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/economy/Catalogue.h"
#include "platform/ads/AdSdk.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/store/MemoryStore.h"
#include "platform/system/Settings.h"
#include "scene/GameScene.h"
#include "support/HeadlessGame.h"

namespace engine {
class RecordingAddressOpener;
class Scene;
}  // namespace engine

namespace testing_support {

// The game's own builders on a headless scene, for the tests of one screen: the managers
// and the parts a test names, built from the content's settings and sprites as the boot
// builds the game, on a memory store, the ads stand-in and an opener that records the
// addresses. There is no camera, so the
// world keeps the table's authored size and place, and nothing runs until the first frame.
class BuiltScene {
 public:
  struct Options {
    std::uint64_t seed = 1;
    std::vector<toyswap::ScenePart> parts;
    std::optional<toyswap::Catalogue> catalogue;  // default: the content's
    engine::adsdk::Config ads;
    std::unique_ptr<engine::MemoryStore> store;          // default: an empty store
    std::optional<engine::analytics::Config> analytics;  // default: no analytics SDK
  };
  // The content's catalogue, as the boot loads it.
  static toyswap::Catalogue ContentCatalogue();

  explicit BuiltScene(Options options);

  engine::Scene& GetScene() { return headless_.GetScene(); }
  engine::MemoryStore& Store() { return *store_; }
  engine::RecordingAddressOpener& Opener() { return *opener_; }
  const engine::Settings& Settings() const { return settings_; }
  void Frames(int n) { headless_.Frames(n); }
  void Wait(double seconds) { headless_.Wait(seconds); }

 private:
  HeadlessGame headless_;
  engine::Settings settings_;
  engine::MemoryStore* store_ = nullptr;
  engine::RecordingAddressOpener* opener_ = nullptr;
};

}  // namespace testing_support
