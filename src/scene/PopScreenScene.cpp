// The pop screen: its canvas with the pop-it shelf (three tabs), and one board template
// per pop-it of the catalogue, placed in the world above the shelf.
#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"
#include "scene/ShelfLayout.h"
#include "scene/UiBuild.h"

namespace toyswap {
namespace {

// A board: its base picture, and its shadow (the same picture, dark, behind it).
engine::Template BoardTemplate(const TradableScriptable& record) {
  const engine::SpriteHandle picture = record.TradableSprite;
  const std::string name = record.PopPrefabName;
  return engine::Template(name, [picture, name](engine::Scene& s, engine::GameObject* parent) {
    engine::GameObject* board = s.CreateObject(name, parent);
    engine::GameObject* base = s.CreateObject("Base", board);
    auto* sprite = base->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(picture);
    sprite->SetSize({4.7f, 4.7f});
    sprite->SetSortingOrder(1);
    engine::GameObject* shadow = s.CreateObject("Shadow", base);
    shadow->SetLocalPosition({0.12f, -0.15f, 0});
    auto* shade = shadow->AddComponent<engine::SpriteRenderer>();
    shade->SetSprite(picture);
    shade->SetSize({4.7f, 4.7f});
    shade->SetColor(engine::Color::Hex(0x3a2540, 0.3f));
    shade->SetSortingOrder(0);
    return board;
  });
}

}  // namespace

void BuildPopScreen(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  ViewManager& view = *ctx.view;
  for (TradableScriptable& record : ctx.price->Pops)
    record.PopPrefab = BoardTemplate(record);

  engine::GameObject* canvas = ui::Canvas(s, "PopCanvas", layers::kScreens);
  canvas->SetActive(false);
  view.PopCanvas = canvas;
  const engine::Ref<ViewManager> viewRef(&view);
  const ShelfParts shelf =
      BuildShelf(ctx, canvas, "PopsScorllerContent",
                 {{"ShapePopTab", 0}, {"AnimalPopTab", 1}, {"OtherPopTab", 2}}, [viewRef](int tab) {
                   if (ViewManager* v = viewRef.Get()) v->GeneratePops(tab);
                 });
  view.ShapePopTab = shelf.tabs[0];
  view.AnimalPopTab = shelf.tabs[1];
  view.OtherPopTab = shelf.tabs[2];
  view.PopScroller = shelf.scroller;
  view.PopsScorllerContent = shelf.content;
  view.PopItBtnPrefab = ShelfButtonTemplate(ctx, true, {});
}

}  // namespace toyswap
