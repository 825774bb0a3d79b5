/*
 * Assembles a test scene in one constructor: settings are loaded first, then the store, address
 * opener, sprites, tweens and ads go into the scene, and the parts the test named are built last,
 * from the catalogue and those settings. A load or build that fails is recorded as a test failure,
 * and construction goes on.
 */
#include "support/game/BuiltScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameSettings.h"
#include "platform/ads/Ads.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/system/OpenAddress.h"
#include "platform/tween/TweenEngine.h"

namespace testing_support {
namespace {

const std::string kContent = TOYSWAP_SOURCE_CONTENT_DIR;

}  // namespace

toyswap::Catalogue BuiltScene::ContentCatalogue() {
  toyswap::CatalogueLoad load =
      toyswap::LoadCatalogue(kContent + "/catalogue.json", kContent + "/sprites");
  EXPECT_TRUE(load.catalogue) << load.error;
  // EXPECT_TRUE does not return, so a failed load still needs a value here: an empty catalogue.
  return load.catalogue ? std::move(*load.catalogue) : toyswap::Catalogue{};
}

BuiltScene::BuiltScene(Options options)
    : headless_(options.seed), settings_(toyswap::GameSettingKeys()) {
  if (auto err = settings_.LoadFile(kContent + "/settings.json")) ADD_FAILURE() << err->Message();
  engine::Scene& s = GetScene();
  auto store = options.store ? std::move(options.store) : std::make_unique<engine::MemoryStore>();
  // Taken before the move empties `store`; Store() later reads through this non-owning pointer.
  store_ = store.get();
  s.Provide<engine::KeyValueStore>(std::move(store));
  auto opener = std::make_unique<engine::RecordingAddressOpener>();
  opener_ = opener.get();
  s.Provide<engine::AddressOpener>(std::move(opener));
  s.Emplace<engine::SpriteLibrary>(kContent);
  s.Get<engine::TweenEngine>();
  s.Emplace<engine::Ads>(s, std::move(options.ads));
  if (options.analytics) s.Emplace<engine::analytics::AnalyticsSdk>(*options.analytics);
  const toyswap::Catalogue catalogue =
      options.catalogue ? std::move(*options.catalogue) : ContentCatalogue();
  std::string why;
  EXPECT_TRUE(toyswap::BuildSceneParts(s, catalogue, settings_, options.parts, &why)) << why;
}

}  // namespace testing_support
