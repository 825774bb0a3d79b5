// The panels and pop-ups over the trade screen: the win panel, the lose panel and the
// pop-up that says the coins do not suffice.
#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "game/panels/WinPanel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"
#include "scene/UiBuild.h"

namespace toyswap {
namespace {

using ui::Place;

// A dimmed full-screen panel with a card in the middle; returns the card.
engine::GameObject* PanelCard(SceneContext& ctx, engine::GameObject* canvas, const char* title,
                              engine::Vec2 size) {
  engine::GameObject* dim = ui::Stretch(ctx.scene, canvas, "Background");
  dim->AddComponent<engine::Image>()->SetColor(engine::Color::Hex(0x2e2433, 0.6f));
  engine::Image* card = ui::Image(ctx.scene, canvas, "Card", ctx.Sprite("ui/card.svg"),
                                  Place{{0.5f, 0.5f}, {0, 0}, size});
  card->SetSliceBorders(48.0f);
  ui::Label(ctx.scene, card->Object(), "TitleObject", title,
            Place{{0.5f, 1}, {0, -110}, {size.x - 80, 140}}, 96.0f);
  return card->Object();
}

}  // namespace

void BuildPanels(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  ViewManager& view = *ctx.view;

  engine::GameObject* win = ui::Canvas(s, "WinPanel", layers::kPanels);
  win->SetActive(false);
  view.WinPanel = win;
  auto* winPanel = win->AddComponent<WinPanel>();
  engine::GameObject* winCard = PanelCard(ctx, win, "You traded!", {920, 1200});
  winPanel->EarnedText = ui::Label(s, winCard, "EarnedText", "Earned: 0",
                                   Place{{0.5f, 0.5f}, {0, 150}, {760, 120}}, 72.0f);
  const engine::Ref<WinPanel> winRef(winPanel);
  ui::Button(
      s, winCard, "ClaimButton", ctx.Sprite("ui/button_green.svg"),
      Place{{0.5f, 0}, {0, 160}, {620, 160}},
      [winRef] {
        // The plain claim: pay, reset the table, close the panel.
        WinPanel* p = winRef.Get();
        if (!p) return;
        if (GameManager* gm = GameManager::Instance()) gm->Reset();
        p->Object()->SetActive(false);
      },
      "Claim", 72.0f);

  engine::GameObject* lose = ui::Canvas(s, "LosePanel", layers::kPanels);
  lose->SetActive(false);
  view.LosePanel = lose;
  engine::GameObject* loseCard = PanelCard(ctx, lose, "No deal!", {920, 1000});
  const engine::Ref<engine::GameObject> loseRef(lose);
  ui::Button(
      s, loseCard, "LoseBtn", ctx.Sprite("ui/button_blue.svg"),
      Place{{0.5f, 0}, {0, 160}, {620, 160}},
      [loseRef] {
        if (GameManager* gm = GameManager::Instance()) gm->OnResetGame.Invoke();
        if (engine::GameObject* p = loseRef.Get()) p->SetActive(false);
      },
      "Try again", 72.0f);

  engine::GameObject* noCoins = ui::Canvas(s, "PopUpNoCoins", layers::kPopUps);
  noCoins->SetActive(false);
  view.PopUpNoCoins = noCoins;
  engine::GameObject* noCoinsCard = PanelCard(ctx, noCoins, "Not enough coins", {900, 800});
  ui::Label(s, noCoinsCard, "Message", "Trade toys to earn more coins!",
            Place{{0.5f, 0.5f}, {0, 20}, {760, 200}}, 56.0f);
  const engine::Ref<engine::GameObject> noCoinsRef(noCoins);
  ui::Button(
      s, noCoinsCard, "CloseButton", ctx.Sprite("ui/button_blue.svg"),
      Place{{0.5f, 0}, {0, 130}, {520, 150}},
      [noCoinsRef] {
        if (engine::GameObject* p = noCoinsRef.Get()) p->SetActive(false);
      },
      "OK", 72.0f);
}

}  // namespace toyswap
