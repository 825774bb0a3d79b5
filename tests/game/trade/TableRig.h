#pragma once

#include <cstdint>

#include "game/economy/PriceManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "game/trade/ClickedSpriteButton.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/TableLayout.h"
#include "game/trade/TradeTableManager.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"
#include "scene/SceneParts.h"
#include "support/game/BuiltScene.h"

namespace toyswap::testing {

// Counts how often its object is shown: the panels and the bot's refusal, which hides
// itself again.
class ShowCounter : public engine::Component {
 public:
  int shown = 0;

 protected:
  void OnActivated() override { ++shown; }
};

// The trade table as the game builds it, on a headless scene without a camera (so at its
// authored size and place) and shown as the trade screen shows it: the managers, the
// effects, the table with its holders, buttons and hands, the shelf's canvas with the
// fairness slider, and the panels, each panel (and the bot's refusal) counted when shown. The
// content's toys all score 1 here, so every toy the bot adds is worth 1.
struct TableRig {
  static testing_support::BuiltScene::Options Parts(std::uint64_t seed) {
    testing_support::BuiltScene::Options o;
    o.seed = seed;
    o.parts = {BuildEffects, BuildTradeTable, BuildTradeShelf, BuildPanels};
    o.catalogue = testing_support::BuiltScene::ContentCatalogue();
    for (TradableScriptable& toy : o.catalogue->Toys)
      toy.TradeScore = 1;
    return o;
  }

  explicit TableRig(std::uint64_t seed = 1) : built(Parts(seed)) {
    game = GameManager::Instance();
    price = PriceManager::Instance();
    view = ViewManager::Instance();
    table = view->TradeTable.Get();
    trade = TradeTableManager::Instance();
    {
      engine::Scene::BuildScope build(Scene());
      winPanel = view->WinPanel->AddComponent<ShowCounter>();
      losePanel = view->LosePanel->AddComponent<ShowCounter>();
      refusal = trade->BotAngryMessage->AddComponent<ShowCounter>();
    }
    table->SetActive(true);
  }

  engine::Scene& Scene() { return built.GetScene(); }
  void Frames(int n) { built.Frames(n); }
  void Wait(double seconds) { built.Wait(seconds); }

  // A touch going down on one of the player's buttons.
  void Touch(engine::GameObject* button) {
    button->GetComponent<ClickedSpriteButton>()->OnPointerDown({});
  }
  void TouchAdd() { Touch(view->UserAdd.Get()); }
  void TouchTrade() { Touch(view->UserAccept.Get()); }
  void TouchCancel() { Touch(view->UserRefuse.Get()); }

  void SetScores(std::int32_t user, std::int32_t bot) {
    trade->UserScore = user;
    trade->BotScore = bot;
  }
  // Seeds the scene's random source so that its next coin toss in [0, 2) gives `toss`.
  void ForceToss(int toss) {
    for (std::uint64_t seed = 1;; ++seed) {
      engine::Random probe(seed);
      if (probe.Range(0, 2) == toss) {
        Scene().Rng().Seed(seed);
        return;
      }
    }
  }

  bool AngryShown() const { return trade->BotAngryMessage->ActiveSelf(); }
  std::size_t BotToys() const { return view->BotHolder->ChildCount(); }
  engine::GameObject* UserHand() const { return trade->UserHand.Get(); }
  engine::GameObject* BotHand() const { return trade->BotHand.Get(); }

  testing_support::BuiltScene built;
  GameManager* game = nullptr;
  PriceManager* price = nullptr;
  ViewManager* view = nullptr;
  TradeTableManager* trade = nullptr;
  engine::GameObject* table = nullptr;
  ShowCounter* winPanel = nullptr;
  ShowCounter* losePanel = nullptr;
  ShowCounter* refusal = nullptr;
};

}  // namespace toyswap::testing
