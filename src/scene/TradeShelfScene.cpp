// The trade screen's canvas: the fairness slider in the band under the player's pile, the
// shelf along the bottom with its four tabs and its scroll list, and the template of a
// shelf button (also the pop shelf's, which the pop screen builds with BuildShelf).
#include <map>
#include <string_view>

#include "game/flow/ViewManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/SoundNames.h"
#include "game/pop/PopButton.h"
#include "game/shelf/DraggableButton.h"
#include "game/shelf/TradableBtn.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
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

constexpr engine::Color kShadowTint = engine::Color::Hex(0x3a2540, 0.3f);
// A tab's slice borders (left, bottom, right, top); the selected tab's art is ten times as
// large, and so are its borders.
constexpr engine::SliceBorders kTabBorders{90, 20, 90, 90};
constexpr engine::SliceBorders kSelectedTabBorders{900, 200, 900, 900};

// The tab icons, by the tab's name; a tab without one shows only its colour.
std::string_view TabIcon(std::string_view tab) {
  static const std::map<std::string_view, std::string_view> icons = {
      {"PopTab", "shelf/tab_popits.svg"},       {"PlushTab", "shelf/tab_plush.svg"},
      {"SpinnerTab", "shelf/tab_spinners.svg"}, {"FidgetTab", "shelf/tab_cubes.svg"},
      {"ShapePopTab", "shelf/tab_shapes.svg"},  {"AnimalPopTab", "shelf/tab_animals.svg"},
      {"OtherPopTab", "shelf/tab_other.svg"}};
  const auto found = icons.find(tab);
  return found == icons.end() ? std::string_view{} : found->second;
}

engine::Image* Decal(engine::Scene& s, engine::GameObject* parent, std::string name,
                     engine::SpriteHandle sprite, const Place& place,
                     engine::Color colour = engine::Color::White()) {
  engine::Image* image = ui::Image(s, parent, std::move(name), std::move(sprite), place, colour);
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

engine::Template ShelfButtonTemplate(SceneContext& ctx, bool popShelf,
                                     const engine::Template& tableToy) {
  const engine::SpriteHandle card =
      ctx.Sprite(popShelf ? "shelf/button_pop.svg" : "shelf/button.svg");
  const engine::SpriteHandle badge = ctx.Sprite("shelf/badge.svg");
  const engine::SpriteHandle lock = ctx.Sprite("shelf/lock.svg");
  const engine::SpriteHandle veil = ctx.Sprite("shelf/veil.svg");
  const engine::SpriteHandle priceTag = ctx.Sprite("shelf/price_tag.svg");
  const engine::SpriteHandle caption =
      ctx.Sprite(popShelf ? "shelf/unlock_tag.svg" : "shelf/get_tag.svg");
  const float captionWidth = popShelf ? 190.0f : 160.0f;
  return engine::Template(popShelf ? "PopItBtn" : "TradableBtn", [=](engine::Scene& s,
                                                                     engine::GameObject* parent) {
    // The card's layout, from its centre (the card is 220 x 260).
    engine::Button* button =
        ui::Button(s, parent, "ShelfButton", card, Place{{0, 0.5f}, {0, 0}, shelf::kButtonSize}, {},
                   {}, 64.0f, engine::Color::White(), ui::Click::Sound);
    engine::GameObject* root = button->Object();
    engine::Image* standing =
        Decal(s, root, "StandingImage", nullptr, Place{{0.5f, 0.5f}, {0, 18}, {170, 170}});
    standing->SetPreserveAspect(true);
    // The picture a drag lifts, with its shadow. Their holder, at the card's centre, is
    // what moves; at rest the picture lies exactly over the standing one.
    engine::GameObject* holder =
        ui::Node(s, root, "PictureHolder", Place{{0.5f, 0.5f}, {0, 0}, {170, 170}});
    engine::Image* shadow = Decal(s, holder, "DraggableShadow", nullptr,
                                  Place{{0.5f, 0.5f}, {6, 10}, {170, 170}}, kShadowTint);
    engine::Image* dragged =
        Decal(s, holder, "DraggableImage", nullptr, Place{{0.5f, 0.5f}, {0, 18}, {170, 170}});
    shadow->SetPreserveAspect(true);
    dragged->SetPreserveAspect(true);
    // The for-sale face: a veil over the card with the padlock, and the price tag with the
    // caption ribbon.
    engine::GameObject* lockIndicator = ui::Stretch(s, root, "LockIndicator");
    Decal(s, lockIndicator, "Veil", veil, Place{{0.5f, 0.5f}, {0, 0}, shelf::kButtonSize});
    Decal(s, lockIndicator, "Lock", lock, Place{{0.5f, 0.5f}, {-70, 90}, {72, 72}});
    engine::GameObject* priceLock = ui::Stretch(s, root, "PriceLock");
    engine::Image* tag =
        Decal(s, priceLock, "PriceTag", priceTag, Place{{0.5f, 0.5f}, {0, -92}, {180, 64}});
    tag->SetSliceBorders({34, 36, 34, 32});
    engine::Image* coin =
        Decal(s, tag->Object(), "CurrencyIcon", nullptr, Place{{0.5f, 0.5f}, {-54, 0}, {52, 52}});
    coin->SetPreserveAspect(true);
    engine::Text* price =
        ui::Label(s, tag->Object(), "PricreText", "0", Place{{0.5f, 0.5f}, {30, 2}, {116, 56}},
                  40.0f, engine::Color::White());
    price->SetBold(true);
    engine::Image* ribbon =
        Decal(s, priceLock, "Caption", caption, Place{{0.5f, 0.5f}, {0, 124}, {captionWidth, 52}});
    ribbon->SetSliceBorders({36, 20, 36, 20});
    engine::Text* receive = ui::Label(s, ribbon->Object(), "ReceiveText", "",
                                      Place{{0.5f, 0.5f}, {0, 2}, {captionWidth - 24, 44}}, 28.0f,
                                      engine::Color::White());
    receive->SetBold(true);
    // The owned face: the count badge in the corner.
    engine::Image* badgeImage =
        Decal(s, root, "CountNotification", badge, Place{{0.5f, 0.5f}, {76, 96}, {72, 72}});
    engine::Text* count =
        ui::Label(s, badgeImage->Object(), "HasAmountText", "0",
                  Place{{0.5f, 0.5f}, {0, 0}, {72, 72}}, 40.0f, engine::Color::White());
    count->SetBold(true);
    for (engine::Text* t : {price, receive, count})
      t->SetRaycastTarget(false);
    // The faces both kinds of shelf button show.
    const auto wireFaces = [&](auto* b) {
      b->CountNotification = badgeImage->Object();
      b->PriceLock = priceLock;
      b->LockIndicator = lockIndicator;
      b->StandingImage = standing;
      b->DraggableImage = dragged;
      b->DraggableShadow = shadow;
      b->CurrencyIcon = coin;
      b->PricreText = price;
      b->ReceiveText = receive;
    };
    if (popShelf) {
      wireFaces(root->AddComponent<PopButton>());
    } else {
      auto* b = root->AddComponent<TradableBtn>();
      wireFaces(b);
      b->HasAmountText = count;
      b->DropObject = tableToy;
      auto* drag = root->AddComponent<DraggableButton>();
      drag->TB = b;
      drag->_displayImage = dragged;
    }
    return root;
  });
}

ShelfParts BuildShelf(SceneContext& ctx, engine::GameObject* canvas, const char* contentName,
                      const std::vector<std::pair<std::string, int>>& tabs,
                      const std::function<void(int)>& onTab) {
  engine::Scene& s = ctx.scene;
  ShelfParts parts;
  // Under a phone's home bar the cabinet goes on down to the screen's edge: its side trim
  // and its lower colour, hidden under the cabinet where there is no such bar.
  engine::Image* foot =
      ui::Image(s, canvas, "ShelfFoot", {}, Place{{0.5f, 0}, {0, 0}, {1080, 400}, {0.5f, 0}},
                engine::Color::Hex(0xc24c86));
  foot->Object()->GetComponent<engine::RectTransform>()->SetIgnoresSafeArea(true);
  foot->SetRaycastTarget(false);
  ui::Image(s, foot->Object(), "Inside", {}, Place{{0.5f, 0}, {0, 0}, {1068, 400}, {0.5f, 0}},
            engine::Color::Hex(0xff86bc))
      ->SetRaycastTarget(false);
  engine::Image* back =
      ui::Image(s, canvas, "ShelfBacking", ctx.Sprite("shelf/backing.svg"),
                Place{{0.5f, 0}, {0, 0}, {1080, shelf::kBackingHeight}, {0.5f, 0}});
  back->SetSliceBorders({60, 150, 60, 60});
  // The tabs stand in a row on the cabinet's top edge.
  constexpr float kTabWidth = 230.0f;
  constexpr float kTabGap = 20.0f;
  const float count = static_cast<float>(tabs.size());
  const float rowStart = -(count * kTabWidth + (count - 1.0f) * kTabGap) * 0.5f;
  const engine::SpriteHandle tabSprite = ctx.Sprite("shelf/tab.svg");
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const float x = rowStart + kTabWidth * 0.5f + static_cast<float>(i) * (kTabWidth + kTabGap);
    const int index = tabs[i].second;
    engine::Button* tab =
        ui::Button(s, back->Object(), tabs[i].first, tabSprite,
                   Place{{0.5f, 1}, {x, -4}, {kTabWidth, 150}, {0.5f, 0}}, [onTab, index] {
                     if (AudioManager* audio = AudioManager::Instance()) audio->Shot(sound::kTab);
                     onTab(index);
                   });
    auto* image = tab->Object()->GetComponent<engine::Image>();
    image->SetSliceBorders(kTabBorders);
    const std::string_view icon = TabIcon(tabs[i].first);
    if (!icon.empty()) {
      engine::Image* picture =
          Decal(s, tab->Object(), "Icon", ctx.Sprite(icon), Place{{0.5f, 0.5f}, {0, 4}, {80, 80}});
      picture->SetPreserveAspect(true);
    }
    parts.tabs.push_back(image);
  }
  // The cabinet's window is the viewport; the buttons stand on its plank, 28 px up.
  engine::GameObject* viewport =
      ui::Node(s, back->Object(), "Viewport", Place{{0.5f, 0}, {0, 144}, {1016, 380}, {0.5f, 0}});
  viewport->AddComponent<engine::Image>()->SetColor(engine::Color{1, 1, 1, 0});  // takes drags
  engine::GameObject* content =
      ui::Node(s, viewport, contentName, Place{{0, 0.5f}, {0, 0}, {1016, 380}, {0, 0.5f}});
  auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
  layout->Spacing = 24.0f;
  layout->PaddingLeft = 20.0f;
  layout->PaddingRight = 20.0f;
  layout->PaddingBottom = 28.0f;
  layout->ChildAlignment = engine::HorizontalLayoutGroup::VerticalAlign::Bottom;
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
  canvas->GetComponent<engine::Canvas>()->SetEdgeColor(kBackdropEdge);
  view.SelectedTabColor = engine::Color::Hex(0xffd23f);
  view.DeselectedColor = engine::Color::Hex(0xf3e3f7);
  view.TabSprite = ctx.Sprite("shelf/tab.svg");
  view.SelectedTabSprite = ctx.Sprite("shelf/tab_selected.svg");
  view.TabBorders = kTabBorders;
  view.SelectedTabBorders = kSelectedTabBorders;

  // The fairness slider, in the band between the player's buttons and its pile (world y
  // about 0.36; anchored to the screen's middle, where the camera's centre is on every
  // screen): the bot's purple fill grows from the left as its side is worth more, so half
  // full is a fair table. The frame with the two faces lies over the bar.
  engine::Image* track =
      ui::Image(s, canvas, "FairnessSlider", ctx.Sprite("table/slider_track.svg"),
                Place{{0.5f, 0.5f}, {0, 70}, {680, 64}});
  track->SetRaycastTarget(false);
  track->SetSliceBorders(32.0f);
  engine::GameObject* fillArea = ui::Stretch(s, track->Object(), "FillArea");
  engine::GameObject* fillNode = ui::Stretch(s, fillArea, "Fill");
  engine::Image* fill = fillNode->AddComponent<engine::Image>();
  fill->SetSprite(ctx.Sprite("table/slider_fill.svg"));
  fill->SetSliceBorders(32.0f);
  fill->SetRaycastTarget(false);
  Decal(s, track->Object(), "Frame", ctx.Sprite("table/slider_frame.svg"),
        Place{{0.5f, 0.5f}, {0, 0}, {900, 140}});
  engine::GameObject* handleArea = ui::Stretch(s, track->Object(), "HandleArea");
  engine::Image* handle = Decal(s, handleArea, "Handle", ctx.Sprite("table/slider_handle.svg"),
                                Place{{0.5f, 0.5f}, {0, 0}, {110, 110}});
  auto* slider = track->Object()->AddComponent<engine::Slider>();
  slider->SetFillRect(fillNode->GetComponent<engine::RectTransform>());
  slider->SetHandleRect(handle->Object()->GetComponent<engine::RectTransform>());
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
  view.TradableBtnPrefab = ShelfButtonTemplate(ctx, false, TableToyTemplate("TableToy"));
}

}  // namespace toyswap
