// The trade screen's canvas: the fairness slider in the band under the player's pile, the
// shelf along the bottom with its four tabs and its scroll list, and the templates of a
// shelf button and of the player's table toy.
#include "game/flow/ViewManager.h"
#include "game/pop/PopButton.h"
#include "game/shelf/TradableBtn.h"
#include "game/trade/InstatiatedSprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"
#include "scene/ShelfLayout.h"
#include "scene/UiBuild.h"

namespace toyswap {
namespace {

using engine::Vec2;
using ui::Place;

// The player's table toy: the picture, and its shadow one sorting step below, slightly
// down and to the right.
engine::Template TableToyTemplate() {
  return engine::Template("TableToy", [](engine::Scene& s, engine::GameObject* parent) {
    engine::GameObject* toy = s.CreateObject("TableToy", parent);
    auto* mine = toy->AddComponent<engine::SpriteRenderer>();
    mine->SetSize({0.7f, 0.7f});
    engine::GameObject* shadow = s.CreateObject("Shadow", toy);
    shadow->SetLocalPosition({0.05f, -0.06f, 0});
    auto* shade = shadow->AddComponent<engine::SpriteRenderer>();
    shade->SetSize({0.7f, 0.7f});
    shade->SetColor(engine::Color::Hex(0x3a2540, 0.35f));
    auto* item = toy->AddComponent<InstatiatedSprite>();
    item->Mine = mine;
    item->MyShadow = shade;
    return toy;
  });
}

}  // namespace

engine::Template ShelfButtonTemplate(SceneContext& ctx, bool popShelf,
                                     const engine::Template& tableToy) {
  const engine::SpriteHandle backing = ctx.Sprite("shelf/shelf_button.svg");
  const engine::SpriteHandle badge = ctx.Sprite("shelf/badge.svg");
  const engine::SpriteHandle lock = ctx.Sprite("shelf/lock.svg");
  const engine::SpriteHandle priceTag = ctx.Sprite("shelf/price_tag.svg");
  return engine::Template(popShelf ? "PopItBtn" : "TradableBtn", [=](engine::Scene& s,
                                                                     engine::GameObject* parent) {
    engine::Button* button = ui::Button(s, parent, "ShelfButton", backing,
                                        Place{{0, 0.5f}, {0, 0}, shelf::kButtonSize}, {});
    engine::GameObject* root = button->Object();
    engine::Image* standing =
        ui::Image(s, root, "StandingImage", nullptr, Place{{0.5f, 0.5f}, {0, 20}, {170, 170}});
    standing->SetPreserveAspect(true);
    standing->SetRaycastTarget(false);
    // The picture a drag lifts, with its shadow; their holder is what moves.
    engine::GameObject* holder =
        ui::Node(s, root, "PictureHolder", Place{{0.5f, 0.5f}, {0, 20}, {170, 170}});
    engine::Image* shadow =
        ui::Image(s, holder, "DraggableShadow", nullptr, Place{{0.5f, 0.5f}, {8, -10}, {170, 170}},
                  engine::Color::Hex(0x3a2540, 0.0f));
    engine::Image* dragged =
        ui::Image(s, holder, "DraggableImage", nullptr, Place{{0.5f, 0.5f}, {0, 0}, {170, 170}},
                  engine::Color{1, 1, 1, 0});
    for (engine::Image* i : {shadow, dragged}) {
      i->SetPreserveAspect(true);
      i->SetRaycastTarget(false);
    }
    engine::Image* badgeImage =
        ui::Image(s, root, "CountNotification", badge, Place{{1, 1}, {-30, -30}, {84, 84}});
    badgeImage->SetRaycastTarget(false);
    engine::Text* count =
        ui::Label(s, badgeImage->Object(), "HasAmountText", "0",
                  Place{{0.5f, 0.5f}, {0, 0}, {84, 84}}, 46.0f, engine::Color::White());
    engine::Image* lockImage =
        ui::Image(s, root, "LockIndicator", lock, Place{{0, 1}, {36, -36}, {72, 72}});
    lockImage->SetRaycastTarget(false);
    engine::Image* tag =
        ui::Image(s, root, "PriceLock", priceTag, Place{{0.5f, 0}, {0, 40}, {220, 86}});
    tag->SetRaycastTarget(false);
    engine::Image* coin =
        ui::Image(s, tag->Object(), "CurrencyIcon", nullptr, Place{{0, 0.5f}, {34, 10}, {48, 48}});
    coin->SetRaycastTarget(false);
    engine::Text* price =
        ui::Label(s, tag->Object(), "PricreText", "0", Place{{0.5f, 0.5f}, {22, 10}, {140, 50}},
                  40.0f, engine::Color::Hex(0x5b3a00));
    engine::Text* receive =
        ui::Label(s, tag->Object(), "ReceiveText", "", Place{{0.5f, 0}, {0, 12}, {200, 30}}, 24.0f,
                  engine::Color::Hex(0x5b3a00));
    if (popShelf) {
      auto* b = root->AddComponent<PopButton>();
      b->CountNotification = badgeImage->Object();
      b->PriceLock = tag->Object();
      b->LockIndicator = lockImage->Object();
      b->StandingImage = standing;
      b->DraggableImage = dragged;
      b->DraggableShadow = shadow;
      b->CurrencyIcon = coin;
      b->PricreText = price;
      b->ReceiveText = receive;
    } else {
      auto* b = root->AddComponent<TradableBtn>();
      b->CountNotification = badgeImage->Object();
      b->HasAmountText = count;
      b->LockIndicator = lockImage->Object();
      b->PriceLock = tag->Object();
      b->CurrencyIcon = coin;
      b->PricreText = price;
      b->ReceiveText = receive;
      b->StandingImage = standing;
      b->DraggableImage = dragged;
      b->DraggableShadow = shadow;
      b->DropObject = tableToy;
    }
    return root;
  });
}

ShelfParts BuildShelf(SceneContext& ctx, engine::GameObject* canvas, const char* contentName,
                      const std::vector<std::pair<std::string, int>>& tabs,
                      const std::function<void(int)>& onTab) {
  engine::Scene& s = ctx.scene;
  ShelfParts parts;
  engine::Image* back = ui::Image(s, canvas, "ShelfBacking", ctx.Sprite("shelf/shelf_backing.svg"),
                                  Place{{0.5f, 0}, {0, 0}, {1080, shelf::kHeight}, {0.5f, 0}});
  back->SetSliceBorders(40.0f);
  const float tabWidth = 1000.0f / static_cast<float>(tabs.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const float x = -500.0f + tabWidth * (static_cast<float>(i) + 0.5f);
    const int index = tabs[i].second;
    engine::Button* tab = ui::Button(s, back->Object(), tabs[i].first, ctx.Sprite("shelf/tab.svg"),
                                     Place{{0.5f, 1}, {x, -60}, {tabWidth - 16, 100}},
                                     [onTab, index] { onTab(index); });
    auto* image = tab->Object()->GetComponent<engine::Image>();
    image->SetSliceBorders(30.0f);
    parts.tabs.push_back(image);
  }
  engine::GameObject* viewport =
      ui::Node(s, back->Object(), "Viewport", Place{{0.5f, 0}, {0, 40}, {1040, 520}, {0.5f, 0}});
  viewport->AddComponent<engine::Image>()->SetColor(engine::Color{1, 1, 1, 0});  // takes drags
  engine::GameObject* content =
      ui::Node(s, viewport, contentName, Place{{0, 0.5f}, {0, 0}, {1040, 480}, {0, 0.5f}});
  auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
  layout->Spacing = 24.0f;
  layout->PaddingLeft = 20.0f;
  layout->PaddingRight = 20.0f;
  auto* scroller = viewport->AddComponent<engine::ScrollView>();
  scroller->SetViewport(viewport->GetComponent<engine::RectTransform>());
  scroller->SetContent(content->GetComponent<engine::RectTransform>());
  parts.scroller = scroller;
  parts.content = content;
  return parts;
}

void BuildTradeShelf(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  ViewManager& view = *ctx.view;
  engine::GameObject* canvas = ui::Canvas(s, "GameCanvas", layers::kScreens);
  canvas->SetActive(false);
  view.GameCanvas = canvas;
  view.SelectedTabColor = engine::Color::Hex(0xffd23f);
  view.DeselectedColor = engine::Color::Hex(0xf3e3f7);

  // The fairness slider: 0.5 is a fair table; the fill grows with the bot's side.
  engine::Image* bar = ui::Image(s, canvas, "FairnessSlider", ctx.Sprite("table/balance_bar.svg"),
                                 Place{{0.5f, 0}, {0, 1015}, {860, 64}});
  bar->SetRaycastTarget(false);
  engine::GameObject* fillArea = ui::Stretch(s, bar->Object(), "FillArea", 10.0f);
  engine::Image* fill = ui::Image(s, fillArea, "Fill", ctx.Sprite("table/balance_fill.svg"),
                                  Place{{0, 0.5f}, {0, 0}, {840, 44}, {0, 0.5f}});
  fill->SetRaycastTarget(false);
  auto* slider = bar->Object()->AddComponent<engine::Slider>();
  slider->SetFillRect(fill->Object()->GetComponent<engine::RectTransform>());
  slider->SetValue(0.5f);
  view.FairnessSlider = slider;

  const engine::Ref<ViewManager> viewRef(&view);
  const ShelfParts shelf = BuildShelf(
      ctx, canvas, "ScorllerContent",
      {{"PopTab", 0}, {"PlushTab", 1}, {"SpinnerTab", 2}, {"FidgetTab", 3}}, [viewRef](int tab) {
        if (ViewManager* v = viewRef.Get()) v->GenerateToys(tab);
      });
  view.PopTab = shelf.tabs[0];
  view.PlushTab = shelf.tabs[1];
  view.SpinnerTab = shelf.tabs[2];
  view.FidgetTab = shelf.tabs[3];
  view.Scroller = shelf.scroller;
  view.ScorllerContent = shelf.content;
  view.TradableBtnPrefab = ShelfButtonTemplate(ctx, false, TableToyTemplate());
}

}  // namespace toyswap
