#include "app/GameBoot.h"

#include <cstdio>

#include "app/DataFolderStore.h"

#include "game/GameSettings.h"
#include "game/economy/Catalogue.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/EventSystem.h"
#include "platform/physics/WorldHitProvider.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/DataDir.h"
#include "platform/system/OpenAddress.h"
#include "platform/system/Settings.h"
#include "platform/tween/TweenEngine.h"
#include "scene/GameScene.h"

namespace toyswap {
namespace {

BootResult Fail(const std::string& why) {
  BootResult r;
  // The line names what the player passed (a folder, a setting's name): a control byte in
  // it is shown as \xNN, never sent to the terminal as it is.
  for (const char c : why) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      r.error += c;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", u);
    r.error += hex;
  }
  r.exitCode = 2;
  return r;
}

}  // namespace

BootResult BootGame(BootOptions o) {
  const std::filesystem::path content =
      o.contentDir.empty() ? std::filesystem::path(TOYSWAP_SOURCE_CONTENT_DIR) : o.contentDir;

  engine::Settings settings(GameSettingKeys());
  if (auto err = settings.LoadFile((content / "settings.json").string()))
    return Fail(err->Message());
  settings.ApplyEnvironment(o.environment);
  for (const std::string& assignment : o.overrides) {
    if (auto err = settings.ApplyOverride(assignment)) return Fail(err->Message());
  }
  // The profile's AES key is the setting's 16 bytes; anything else cannot read or write a
  // profile, so the game does not start with it. The key itself is never printed.
  if (settings.GetString("profile.key").size() != 16) {
    return Fail("the setting profile.key must be exactly 16 characters (bytes)");
  }

  BootResult result;
  std::unique_ptr<engine::KeyValueStore> store = std::move(o.store);
  std::unique_ptr<engine::FolderLock> folderLock;
  std::function<void(engine::Scene&)> attachStore;
  SideFolders side;  // empty when the store was given
  if (!store) {
    DataFolderStore opened = OpenDataFolderStore(o.dataDir, o.environment);
    if (!opened.store) return Fail(opened.error);
    store = std::move(opened.store);
    folderLock = std::move(opened.lock);
    attachStore = std::move(opened.attach);
    result.dataDir = std::move(opened.dataDir);
    side = std::move(opened.side);
  }

  const CatalogueLoad catalogue =
      LoadCatalogue((content / "catalogue.json").string(), (content / "sprites").string());
  if (!catalogue.catalogue) return Fail(catalogue.error);

  auto scene = std::make_unique<engine::Scene>(o.seed);
  engine::Scene& s = *scene;
  // Store links have one scheme, fixed in the build; a setting that names another is
  // not followed (a setting must never widen what may leave the game).
  if (settings.Has("store.linkScheme") &&
      settings.GetString("store.linkScheme") != engine::AddressPolicy::kStoreScheme) {
    engine::Log::Warning("settings: \"store.linkScheme\" is not read; store links use " +
                         std::string(engine::AddressPolicy::kStoreScheme) + ": only");
  }
  const engine::analytics::Config analytics =
      engine::analytics::Config::FromSettings(settings, result.dataDir, side.logs);
  const engine::adsdk::Config ads = engine::adsdk::Config::FromSettings(settings);
  s.Emplace<engine::Settings>(std::move(settings));
  // Facilities go in reverse order: the store is written and closed before the lock goes.
  if (folderLock) s.Provide<engine::FolderLock>(std::move(folderLock));
  s.Provide<engine::KeyValueStore>(std::move(store));
  if (attachStore) attachStore(s);
  s.Emplace<engine::SpriteLibrary>(content);

  // Frame order within a phase follows the order the facilities are made in: input first,
  // then the tweens, then drawing and the audio.
  s.Get<engine::EventSystem>();
  s.Get<engine::Screen>().SetSafeInsets(o.insets);
  s.Get<engine::Camera>();
  s.Get<engine::WorldHitProvider>().SetScreenToWorld([&s](engine::Vec2 p) {
    const engine::Vec3 w = s.Get<engine::Camera>().ScreenToWorld({p.x, p.y, 10.0f});
    return engine::Vec2{w.x, w.y};
  });
  s.Get<engine::TweenEngine>();
  s.Emplace<engine::Ads>(s, ads);
  std::unique_ptr<engine::Renderer> renderer = std::move(o.renderer);
  if (!renderer && o.backend == BootOptions::Backend::Headless && o.render) {
    std::string why;
    auto headless = engine::HeadlessRenderer::Create(o.headlessWidth, o.headlessHeight, &why);
    if (!headless) return Fail(why);
    renderer = std::move(headless);
  }
  // Large rasters are kept in the cache folder, so that the next start reads them back
  // instead of making them again.
  if (renderer && !side.rasters.empty()) renderer->SetRasterCacheFolder(side.rasters.string());
  if (renderer) s.Emplace<engine::RenderSystem>(s, std::move(renderer));
  if (o.audio) {
    s.Emplace<engine::AudioSystem>(s, std::move(o.audio));
  } else {
    s.Get<engine::AudioSystem>();  // the recording sink
  }
  if (o.opener) {
    s.Provide<engine::AddressOpener>(std::move(o.opener));
  } else if (o.backend == BootOptions::Backend::Window) {
    s.Provide<engine::AddressOpener>(std::make_unique<engine::DesktopAddressOpener>());
  } else {
    s.Provide<engine::AddressOpener>(std::make_unique<engine::RecordingAddressOpener>());
  }
  s.Emplace<engine::analytics::AnalyticsSdk>(analytics);

  std::string why;
  if (!BuildGameScene(s, *catalogue.catalogue, *s.Find<engine::Settings>(), &why)) {
    return Fail(why);
  }
  engine::AdOverlay::Create(s);
  result.scene = std::move(scene);
  return result;
}

}  // namespace toyswap
