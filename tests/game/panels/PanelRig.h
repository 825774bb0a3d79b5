#pragma once

#include <string>
#include <vector>

#include "game/economy/PriceManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/SceneParts.h"
#include "support/game/BuiltScene.h"

namespace toyswap::testing {

// The panels as the game builds them, on a headless scene: the managers they talk to (the
// game reset, counted; the wallet, a fresh profile of 200 coins; the sounds, recorded; the
// ads stand-in on quick timings), the game's sounds and the panels and pop-ups, hidden
// until a test shows one. With `withTable`, the trade table too, whose lock the pop-up
// takes.
struct PanelRig {
  static engine::adsdk::Config Ads(engine::adsdk::FillMode fill = engine::adsdk::FillMode::Always) {
    engine::adsdk::Config c;
    c.initDelay = 0.1;
    c.loadDelay = 0.2;
    c.length = 2.0;
    c.fill = fill;
    c.rewardThread = engine::adsdk::RewardThread::Main;
    return c;
  }
  static testing_support::BuiltScene::Options Parts(engine::adsdk::Config ads, bool withTable) {
    testing_support::BuiltScene::Options o;
    o.ads = std::move(ads);
    o.parts = {BuildSounds};
    if (withTable) o.parts.push_back(BuildTradeTable);
    o.parts.push_back(BuildPanels);
    return o;
  }

  explicit PanelRig(engine::adsdk::Config ads = Ads(), bool withTable = false)
      : built(Parts(std::move(ads), withTable)) {
    game = GameManager::Instance();
    price = PriceManager::Instance();
    view = ViewManager::Instance();
    game->OnResetGame.Add([this] { ++resets; });
  }

  engine::Scene& Scene() { return built.GetScene(); }
  engine::Ads& AdsFacility() { return Scene().Get<engine::Ads>(); }

  std::vector<std::string> ShotNames() {
    std::vector<std::string> names;
    for (const engine::PlayedShot& shot : Scene().Get<engine::AudioSystem>().Recording()->Shots())
      names.push_back(shot.Clip);
    return names;
  }

  void Frames(int n) { built.Frames(n); }
  void Wait(double seconds) { built.Wait(seconds); }

  testing_support::BuiltScene built;
  GameManager* game = nullptr;
  PriceManager* price = nullptr;
  ViewManager* view = nullptr;
  int resets = 0;
};

}  // namespace toyswap::testing
