#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/economy/PriceManager.h"
#include "game/flow/GameManager.h"
#include "game/fx/AudioManager.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"

namespace toyswap::testing {

// The managers the panels talk to, on a small scene: the game reset (counted), the wallet
// (a fresh profile of 200 coins), the sounds (recorded) and the ads stand-in on quick
// timings. Panels are built by each test inside Build().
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

  explicit PanelRig(engine::adsdk::Config ads = Ads()) {
    engine::Scene& s = Scene();
    s.Provide<engine::KeyValueStore>(std::make_unique<engine::MemoryStore>());
    s.Emplace<engine::Ads>(s, std::move(ads));
    engine::Scene::BuildScope build(s);
    engine::GameObject* managers = s.CreateObject("Managers");
    game = managers->AddComponent<GameManager>();
    price = managers->AddComponent<PriceManager>();
    price->ProfileKey = "mockquiltbarnfog";
    engine::GameObject* audioObject = s.CreateObject("Audio", managers);
    audioObject->AddComponent<engine::AudioSource>();
    audio = audioObject->AddComponent<AudioManager>();
    for (const char* name : {"Win", "Lost", "Get", "Click"})
      audio->GameSounds.emplace_back(name, std::vector<float>(64, 0.1f));
    s.CreateObject("AdsManager", managers)->AddComponent<AdsManager>()->AdmobAndroidRewarded =
        "unit-1";
    game->OnResetGame.Add([this] { ++resets; });
  }

  engine::Scene& Scene() { return headless.GetScene(); }
  engine::Ads& AdsFacility() { return Scene().Get<engine::Ads>(); }

  // A plain piece of a panel.
  engine::GameObject* Piece(const char* name, engine::GameObject* parent) {
    return Scene().CreateObject(name, parent);
  }
  engine::Image* ImagePiece(const char* name, engine::GameObject* parent) {
    return Piece(name, parent)->AddComponent<engine::Image>();
  }
  engine::Text* TextPiece(const char* name, engine::GameObject* parent) {
    return Piece(name, parent)->AddComponent<engine::Text>();
  }

  std::vector<std::string> ShotNames() {
    std::vector<std::string> names;
    for (const engine::PlayedShot& shot : Scene().Get<engine::AudioSystem>().Recording()->Shots())
      names.push_back(shot.Clip);
    return names;
  }

  void Frames(int n) { headless.Frames(n); }
  void Wait(double seconds) { headless.Wait(seconds); }

  testing_support::HeadlessGame headless;
  GameManager* game = nullptr;
  PriceManager* price = nullptr;
  AudioManager* audio = nullptr;
  int resets = 0;
};

}  // namespace toyswap::testing
