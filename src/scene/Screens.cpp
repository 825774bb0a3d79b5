// The plain screens: the consent screen, the main menu, the coin counter with the home
// button, and the fade to black.
#include "game/economy/CoinsUI.h"
#include "game/flow/ViewManager.h"
#include "game/fx/AudioManager.h"
#include "game/prompts/GDPRCompliance.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/system/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"
#include "scene/UiBuild.h"

namespace toyswap {
namespace {

using engine::Vec2;
using ui::Place;

// A call on the screen director, resolved when the button is pressed.
template <class F>
engine::Action OnView(F call) {
  return [call] {
    if (ViewManager* v = ViewManager::Instance()) call(*v);
  };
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
  engine::Image* card = ui::Image(s, canvas, "ConsentCard", ctx.Sprite("ui/card.svg"),
                                  Place{{0.5f, 0.5f}, {0, 60}, {900, 1100}});
  card->SetSliceBorders(48.0f);
  engine::GameObject* c = card->Object();
  ui::Label(s, c, "Title", "Welcome!", Place{{0.5f, 1.0f}, {0, -130}, {800, 140}}, 96.0f);
  ui::Label(s, c, "Message",
            "toyswap keeps your coins and toys on this device. Please read and accept our "
            "terms to start playing.",
            Place{{0.5f, 0.5f}, {0, 90}, {760, 420}}, 50.0f);
  ui::Button(
      s, c, "TermsButton", ctx.Sprite("ui/button_blue.svg"),
      Place{{0.5f, 0.0f}, {0, 330}, {620, 150}},
      [ref] {
        if (GDPRCompliance* g = ref.Get()) g->termsAndServiceClicked();
      },
      "Terms", 60.0f);
  ui::Button(
      s, c, "AcceptButton", ctx.Sprite("ui/button_green.svg"),
      Place{{0.5f, 0.0f}, {0, 150}, {620, 160}},
      [ref] {
        if (GDPRCompliance* g = ref.Get()) g->acceptClicked();
      },
      "Accept", 72.0f);
}

void BuildMainMenu(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "MainMenuCanvas", layers::kScreens);
  canvas->SetActive(false);  // opened by StartApp
  ctx.view->MainMenuCanvas = canvas;
  ui::Image(s, canvas, "Backdrop", ctx.Sprite("ui/menu_background.svg"),
            Place{{0.5f, 0.5f}, {0, 0}, {1080, 2340}});
  ui::Image(s, canvas, "Logo", ctx.Sprite("ui/logo.svg"),
            Place{{0.5f, 1.0f}, {0, -420}, {900, 450}});
  ui::Button(s, canvas, "TradeModeButton", ctx.Sprite("ui/mode_trade.svg"),
             Place{{0.5f, 0.5f}, {0, 60}, {760, 330}},
             OnView([](ViewManager& v) { v.StartTradeGame(); }), "Trade", 88.0f);
  ui::Button(s, canvas, "PopModeButton", ctx.Sprite("ui/mode_pop.svg"),
             Place{{0.5f, 0.5f}, {0, -330}, {760, 330}},
             OnView([](ViewManager& v) { v.StartPopGame(); }), "Pop it!", 88.0f);
  // The two sound switches; the audio manager shows their state on their icons.
  engine::Button* music = ui::Button(s, canvas, "MusicButton", ctx.Sprite("ui/round_button.svg"),
                                     Place{{0.5f, 0.0f}, {-130, 200}, {190, 190}}, [] {
                                       if (AudioManager* a = AudioManager::Instance())
                                         a->MuteUnmuteMusic();
                                     });
  engine::Button* effects =
      ui::Button(s, canvas, "EffectsButton", ctx.Sprite("ui/round_button.svg"),
                 Place{{0.5f, 0.0f}, {130, 200}, {190, 190}}, [] {
                   if (AudioManager* a = AudioManager::Instance()) a->MuteUnmuteEffects();
                 });
  ctx.audio->MusicOn = ctx.Sprite("ui/icon_music_on.svg");
  ctx.audio->MusicOff = ctx.Sprite("ui/icon_music_off.svg");
  ctx.audio->SoundOn = ctx.Sprite("ui/icon_sound_on.svg");
  ctx.audio->SoundOff = ctx.Sprite("ui/icon_sound_off.svg");
  ctx.audio->MusicImage = ui::Image(s, music->Object(), "Icon", ctx.audio->MusicOn,
                                    Place{{0.5f, 0.5f}, {0, 0}, {120, 120}});
  ctx.audio->SoundImage = ui::Image(s, effects->Object(), "Icon", ctx.audio->SoundOn,
                                    Place{{0.5f, 0.5f}, {0, 0}, {120, 120}});
  for (engine::Button* b : {music, effects}) {
    b->Object()->FindChild("Icon")->GetComponent<engine::Image>()->SetRaycastTarget(false);
  }
}

void BuildCoinsCanvas(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "CoinsCanvas", layers::kCoins);
  canvas->SetActive(false);
  ctx.view->CoinsCanvas = canvas;
  engine::Image* pill = ui::Image(s, canvas, "CoinCounter", ctx.Sprite("ui/coin_counter.svg"),
                                  Place{{1.0f, 1.0f}, {-40, -40}, {340, 120}, {1.0f, 1.0f}});
  pill->SetRaycastTarget(false);
  ctx.view->CoinSprite = ctx.Sprite("ui/coin.svg");
  ui::Image(s, pill->Object(), "CoinIcon", ctx.view->CoinSprite,
            Place{{0.0f, 0.5f}, {60, 0}, {100, 100}})
      ->SetRaycastTarget(false);
  engine::Text* amount =
      ui::Label(s, pill->Object(), "Coins", "0", Place{{0.0f, 0.5f}, {210, 0}, {200, 100}}, 60.0f,
                engine::Color::Hex(0x5b3a00));
  auto* counter = pill->Object()->AddComponent<CoinsUI>();
  counter->Coins = amount;
  engine::Button* home = ui::Button(s, canvas, "HomeBtn", ctx.Sprite("ui/home_button.svg"),
                                    Place{{0.0f, 1.0f}, {40, -40}, {140, 140}, {0.0f, 1.0f}},
                                    OnView([](ViewManager& v) { v.GoHome(); }));
  ctx.view->HomeBtn = home->Object();
}

void BuildFade(SceneContext& ctx) {
  engine::GameObject* canvas = ui::Canvas(ctx.scene, "FadeCanvas", layers::kFade);
  engine::GameObject* fade = ui::Stretch(ctx.scene, canvas, "FadeObject");
  auto* black = fade->AddComponent<engine::Image>();
  black->SetColor(engine::Color{0, 0, 0, 0});
  fade->SetActive(false);  // shown only during a fade
  ctx.view->FadeObject = fade;
}

}  // namespace toyswap
