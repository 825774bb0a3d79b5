#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/economy/PriceManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "game/trade/ClickedSpriteButton.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/TableLayout.h"
#include "game/trade/TradeTableManager.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/HeadlessGame.h"

namespace toyswap::testing {

// Counts how often its object is shown: the win and lose panels of the rig.
class ShowCounter : public engine::Component {
 public:
  int shown = 0;

 protected:
  void OnActivated() override { ++shown; }
};

// A small trade table on a headless scene: the managers, the two holders, the slider, the
// player's three buttons (each with its ClickedSpriteButton), the bot's three buttons at
// the places the table uses, the hands, and stand-ins for the refusal and the two panels.
// The catalogue's toys all score 1, so every toy the bot adds is worth 1.
struct TableRig {
  static TradableScriptable Toy(Category c, int index, int score = 1) {
    TradableScriptable t;
    t.ToyCategory = c;
    t.IndexInCategory = index;
    t.TradeScore = score;
    return t;
  }

  explicit TableRig(std::uint64_t seed = 1) : headless(seed) {
    engine::Scene& s = Scene();
    s.Provide<engine::KeyValueStore>(std::make_unique<engine::MemoryStore>());
    s.Get<engine::TweenEngine>();
    engine::Scene::BuildScope build(s);
    engine::GameObject* managers = s.CreateObject("Managers");
    game = managers->AddComponent<GameManager>();
    game->StarsParticles =
        engine::Template("StarsParticles", [](engine::Scene& sc, engine::GameObject* parent) {
          return sc.CreateObject("StarsParticles", parent);
        });
    price = managers->AddComponent<PriceManager>();
    price->ProfileKey = "mockquiltbarnfog";
    price->SetCatalogue({Toy(Category::Popit, 0), Toy(Category::Spinners, 1),
                         Toy(Category::PlushToys, 2), Toy(Category::FidgetCubes, 3)},
                        {});
    view = managers->AddComponent<ViewManager>();

    table = s.CreateObject("TradeTable");
    view->TradeTable = table;
    engine::GameObject* user = s.CreateObject("UserHolder", table);
    user->SetLocalPosition(table_layout::kUserHolder);
    engine::GameObject* bot = s.CreateObject("BotHolder", table);
    bot->SetLocalPosition(table_layout::kBotHolder);
    view->UserHolder = user;
    view->BotHolder = bot;
    view->FairnessSlider = s.CreateObject("FairnessSlider")->AddComponent<engine::Slider>();
    view->FairnessSlider->SetValue(0.5f);
    using Type = ClickedSpriteButton::ButtonType;
    const struct {
      const char* name;
      float x;
      Type type;
      engine::Ref<engine::GameObject>* field;
    } buttons[] = {{"UserAdd", -1.5f, Type::AddMore, &view->UserAdd},
                   {"UserAccept", 0.0f, Type::InitiateTrade, &view->UserAccept},
                   {"UserRefuse", 1.5f, Type::CancelTrade, &view->UserRefuse}};
    for (const auto& b : buttons) {
      engine::GameObject* o = s.CreateObject(b.name, table);
      o->SetLocalPosition({b.x, -0.5f, 0});
      o->AddComponent<engine::SpriteRenderer>();
      o->AddComponent<engine::BoxCollider2D>();
      o->AddComponent<ClickedSpriteButton>()->WhatAmI = b.type;
      *b.field = o;
    }
    winPanel = s.CreateObject("WinPanel")->AddComponent<ShowCounter>();
    winPanel->Object()->SetActive(false);
    view->WinPanel = winPanel->Object();
    losePanel = s.CreateObject("LosePanel")->AddComponent<ShowCounter>();
    losePanel->Object()->SetActive(false);
    view->LosePanel = losePanel->Object();

    trade = s.CreateObject("TradeTableManager", table)->AddComponent<TradeTableManager>();
    trade->UserTransform = user;
    trade->BotTransform = bot;
    trade->DropObject =
        engine::Template("BotToy", [](engine::Scene& sc, engine::GameObject* parent) {
          engine::GameObject* toy = sc.CreateObject("BotToy", parent);
          auto* item = toy->AddComponent<InstatiatedSprite>();
          item->Mine = toy->AddComponent<engine::SpriteRenderer>();
          item->MyShadow = sc.CreateObject("Shadow", toy)->AddComponent<engine::SpriteRenderer>();
          return toy;
        });
    const float botX[] = {-1.5f, 0.0f, 1.5f};
    engine::Ref<engine::GameObject>* botFields[] = {&trade->BotAddMoreBtn, &trade->BotTardeBtn,
                                                    &trade->BotCancelBtn};
    const char* botNames[] = {"BotAddMoreBtn", "BotTardeBtn", "BotCancelBtn"};
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* o = s.CreateObject(botNames[i], table);
      o->SetLocalPosition({botX[i], 3.0f, 0});
      *botFields[i] = o;
    }
    engine::GameObject* userHand = s.CreateObject("UserHand", table);
    userHand->SetLocalPosition(table_layout::kUserHandPark);
    userHand->SetActive(false);
    trade->UserHand = userHand;
    engine::GameObject* botHand = s.CreateObject("BotHand", table);
    botHand->SetLocalPosition(table_layout::kBotHandPark);
    botHand->SetActive(false);
    trade->BotHand = botHand;
    engine::GameObject* angry = s.CreateObject("BotAngryMessage", table);
    angry->SetActive(false);
    trade->BotAngryMessage = angry;
  }

  engine::Scene& Scene() { return headless.GetScene(); }
  void Frames(int n) { headless.Frames(n); }
  void Wait(double seconds) { headless.Wait(seconds); }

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

  testing_support::HeadlessGame headless;
  GameManager* game = nullptr;
  PriceManager* price = nullptr;
  ViewManager* view = nullptr;
  TradeTableManager* trade = nullptr;
  engine::GameObject* table = nullptr;
  ShowCounter* winPanel = nullptr;
  ShowCounter* losePanel = nullptr;
};

}  // namespace toyswap::testing
