// The plain screens: the consent screen, the main menu, the coin counter with the home
// button, and the fade to black.
#include "game/economy/CoinsUI.h"
#include "game/flow/ViewManager.h"
#include "game/fx/ArrowAnimation.h"
#include "game/fx/AudioManager.h"
#include "game/fx/CoinFlight.h"
#include "game/fx/LoadingAnimation.h"
#include "game/fx/MenuRow.h"
#include "game/fx/TouchShield.h"
#include "game/prompts/GDPRCompliance.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/system/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"
#include "scene/UiBuild.h"

namespace toyswap {
namespace {

using engine::Vec2;
using ui::Place;

// These borders keep their size while the middle of the picture stretches, so one button picture
// serves the accept, terms and rate buttons at different widths.
constexpr float kLongButtonSlices = 64.0f;

// A round switch on the menu: the round button takes the press, the icon laid on it shows
// the state (the audio manager swaps its sprite).
engine::Image* RoundSwitch(SceneContext& ctx, engine::GameObject* canvas, std::string name,
                           Vec2 position, engine::SpriteHandle icon, engine::Action onClick) {
  // The switch is anchored to the middle of the canvas's bottom edge: a position of {-330, 230}
  // puts its centre 330 left of the middle and 230 up.
  engine::Button* button =
      ui::Button(ctx.scene, canvas, std::move(name), ctx.Sprite("ui/btn_round.svg"),
                 Place{{0.5f, 0.0f}, position, {160, 160}}, std::move(onClick));
  // The face's middle sits 11 px above the button's.
  engine::Image* image = ui::Image(ctx.scene, button->Object(), "Icon", std::move(icon),
                                   Place{{0.5f, 0.5f}, {0, 11}, {100, 100}});
  // The icon covers the middle of the face, so it is left out of hit testing and a press there
  // lands on the button.
  image->SetRaycastTarget(false);
  // The icon is returned, not the button, because it is the image whose sprite changes with the
  // state.
  return image;
}

}  // namespace

void BuildConsent(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "ConsentCanvas", layers::kConsent);
  auto* consent = canvas->AddComponent<GDPRCompliance>();
  consent->TermsAddress = ctx.settings.GetString("terms.address");
  const engine::Ref<GDPRCompliance> ref(consent);
  engine::GameObject* dim = ui::Stretch(s, canvas, "Background");
  dim->AddComponent<engine::Image>()->SetColor(engine::Color::Hex(0x2e2433, 0.85f));
  // The menu's edge under that dim.
  canvas->GetComponent<engine::Canvas>()->SetEdgeColor(engine::Color::Hex(0x4b4152));
  // The card's pieces are placed by their rows in the card's picture, from its top.
  engine::Image* card = ui::Image(s, canvas, "ConsentCard", ctx.Sprite("prompts/consent_card.svg"),
                                  Place{{0.5f, 0.5f}, {0, 40}, {900, 1100}});
  engine::GameObject* c = card->Object();
  ui::Label(s, c, "Title", "Welcome!", Place{{0.5f, 1.0f}, {0, -370}, {800, 90}}, 80.0f)
      ->SetBold(true);
  ui::Label(s, c, "Message",
            "toyswap keeps your coins and toys on this device. Please read and accept our "
            "terms to start playing.",
            Place{{0.5f, 1.0f}, {0, -575}, {760, 300}}, 50.0f);
  engine::Button* accept = ui::Button(
      s, c, "AcceptButton", ctx.Sprite("ui/btn_green.svg"),
      Place{{0.5f, 1.0f}, {0, -830}, {560, 144}},
      [ref] {
        if (GDPRCompliance* g = ref.Get()) g->acceptClicked();
      },
      "Accept", 64.0f);
  engine::Button* terms = ui::Button(
      s, c, "TermsButton", ctx.Sprite("ui/btn_blue.svg"),
      Place{{0.5f, 1.0f}, {0, -988}, {520, 144}},
      [ref] {
        if (GDPRCompliance* g = ref.Get()) g->termsAndServiceClicked();
      },
      "Terms of service", 46.0f);
  // An arrow beside the accept button points the way in.
  engine::Image* arrow =
      ui::Image(s, accept->Object(), "AcceptArrow", ctx.Sprite("panels/arrow.svg"),
                Place{{0.0f, 0.5f}, {-120, 0}, {90, 110}});
  arrow->SetRaycastTarget(false);
  arrow->Object()->SetLocalEuler({0, 0, -90});  // the tip points right, at the button
  arrow->Object()->AddComponent<ArrowAnimation>();
  for (engine::Button* b : {accept, terms}) {
    b->Object()->GetComponent<engine::Image>()->SetSliceBorders(kLongButtonSlices);
  }
  // The terms button is the smaller one: thinner borders keep its ends round.
  terms->Object()->GetComponent<engine::Image>()->SetPixelsPerUnitMultiplier(1.5f);
}

void BuildMainMenu(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "MainMenuCanvas", layers::kScreens);
  canvas->SetActive(false);  // opened by StartApp
  ctx.view->MainMenuCanvas = canvas;
  canvas->GetComponent<engine::Canvas>()->SetEdgeColor(kBackdropEdge);
  ui::Stretch(s, canvas, "Backdrop")
      ->AddComponent<engine::Image>()
      ->SetSprite(ctx.Sprite("table/background.svg"));
  // A ring of stars turns slowly behind the title.
  engine::Image* shine =
      ui::Image(s, canvas, "LogoShine", ctx.Sprite("fx/stars_burst.svg"),
                Place{{0.5f, 1.0f}, {0, -400}, {720, 720}}, engine::Color{1.0f, 1.0f, 1.0f, 0.7f});
  shine->SetRaycastTarget(false);
  shine->Object()->AddComponent<LoadingAnimation>();
  ui::Image(s, canvas, "Logo", ctx.Sprite("menu/logo.svg"),
            Place{{0.5f, 1.0f}, {0, -400}, {900, 440}})
      ->SetRaycastTarget(false);
  engine::Button* trade = ui::Button(
      s, canvas, "TradeModeButton", ctx.Sprite("menu/btn_trade.svg"),
      Place{{0.5f, 0.5f}, {0, -10}, {820, 300}},
      ui::OnInstance<ViewManager>([](ViewManager& v) { v.StartTradeGame(); }), "Trade", 84.0f);
  engine::Button* pop = ui::Button(
      s, canvas, "PopModeButton", ctx.Sprite("menu/btn_pop.svg"),
      Place{{0.5f, 0.5f}, {0, -350}, {820, 300}},
      ui::OnInstance<ViewManager>([](ViewManager& v) { v.StartPopGame(); }), "Pop it!", 84.0f);
  for (engine::Button* b : {trade, pop})
    ui::PlaceLabel(b, {160, 20}, {440, 140});

  // Along the bottom: the two sound switches either side of the rating prompt's entry
  // (PromptsScene.cpp binds it to the prompt).
  ctx.audio->MusicOn = ctx.Sprite("menu/icon_music_on.svg");
  ctx.audio->MusicOff = ctx.Sprite("menu/icon_music_off.svg");
  ctx.audio->SoundOn = ctx.Sprite("menu/icon_effects_on.svg");
  ctx.audio->SoundOff = ctx.Sprite("menu/icon_effects_off.svg");
  ctx.audio->MusicImage =
      RoundSwitch(ctx, canvas, "MusicButton", {-330, 230}, ctx.audio->MusicOn, [] {
        if (AudioManager* a = AudioManager::Instance()) a->MuteUnmuteMusic();
      });
  ctx.audio->SoundImage =
      RoundSwitch(ctx, canvas, "EffectsButton", {330, 230}, ctx.audio->SoundOn, [] {
        if (AudioManager* a = AudioManager::Instance()) a->MuteUnmuteEffects();
      });
  engine::Button* rate =
      ui::Button(s, canvas, "RateButton", ctx.Sprite("ui/btn_pink.svg"),
                 Place{{0.5f, 0.0f}, {0, 230}, {380, 150}}, {}, "Rate us", 56.0f);
  rate->Object()->GetComponent<engine::Image>()->SetSliceBorders(kLongButtonSlices);
  // The row closes ranks once the rating entry is gone.
  auto* row = canvas->AddComponent<MenuRow>();
  row->Gap = 60.0f;
  row->Members = {canvas->FindChild("MusicButton")->GetComponent<engine::RectTransform>(),
                  rate->Object()->GetComponent<engine::RectTransform>(),
                  canvas->FindChild("EffectsButton")->GetComponent<engine::RectTransform>()};
}

void BuildCoinsCanvas(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "CoinsCanvas", layers::kCoins);
  canvas->SetActive(false);
  ctx.view->CoinsCanvas = canvas;
  engine::Image* pill = ui::Image(s, canvas, "CoinCounter", ctx.Sprite("ui/coin_counter.svg"),
                                  Place{{1.0f, 1.0f},
                                        {-top_bar::kMargin, -top_bar::kMargin},
                                        {top_bar::kCoinWidth, top_bar::kCoinHeight},
                                        {1.0f, 1.0f}});
  pill->SetSliceBorders({55, 50, 55, 50});
  pill->SetRaycastTarget(false);
  ctx.view->CoinSprite = ctx.Sprite("ui/coin.svg");
  engine::Image* coinIcon = ui::Image(s, pill->Object(), "CoinIcon", ctx.view->CoinSprite,
                                      Place{{0.0f, 0.5f}, {50, 0}, {96, 96}});
  coinIcon->SetRaycastTarget(false);
  engine::Text* amount =
      ui::Label(s, pill->Object(), "Coins", "0", Place{{0.0f, 0.5f}, {210, 0}, {210, 100}}, 64.0f,
                engine::Color::White());
  amount->SetBold(true);
  auto* counter = pill->Object()->AddComponent<CoinsUI>();
  counter->Coins = amount;
  counter->Layer = canvas->GetComponent<engine::Canvas>();
  counter->RaisedOrder = layers::kCoinsUp;
  // The coins of a claim fly into the counter over every panel.
  engine::GameObject* flightCanvas = ui::Canvas(s, "CoinFlightCanvas", layers::kCoinFly);
  auto* flight = flightCanvas->AddComponent<CoinFlight>();
  flight->CoinSprite = ctx.view->CoinSprite;
  flight->Target = coinIcon->Object()->GetComponent<engine::RectTransform>();
  flight->Bump = pill->Object();
  flight->Counter = counter;
  engine::Button* home =
      ui::Button(s, canvas, "HomeBtn", ctx.Sprite("ui/btn_home.svg"),
                 Place{{0.0f, 1.0f}, {40, -40}, {140, 140}, {0.0f, 1.0f}},
                 ui::OnInstance<ViewManager>([](ViewManager& v) { v.GoHome(); }));
  ctx.view->HomeBtn = home->Object();
}

void BuildFade(SceneContext& ctx) {
  engine::GameObject* canvas = ui::Canvas(ctx.scene, "FadeCanvas", layers::kFade);
  engine::GameObject* fade = ui::Stretch(ctx.scene, canvas, "FadeObject");
  auto* black = fade->AddComponent<engine::Image>();
  black->SetColor(engine::Color{0, 0, 0, 0});
  fade->SetActive(false);  // shown only during a fade
  ctx.view->FadeObject = fade;
  // Over everything, clear: it takes the touches for a moment after a screen closes.
  auto* shield = canvas->AddComponent<TouchShield>();
  engine::GameObject* sheet = ui::Stretch(ctx.scene, canvas, "TouchShield");
  sheet->AddComponent<engine::Image>()->SetColor(engine::Color{1, 1, 1, 0});
  sheet->SetActive(false);
  shield->Shield = sheet;
}

}  // namespace toyswap
