// The pop screen: its canvas with the pop-it shelf (three tabs), and one board template
// per pop-it of the catalogue, which the screen director places in the world above the
// shelf.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/pop/PopCheer.h"
#include "game/pop/PopContainer.h"
#include "game/pop/PopStage.h"
#include "game/pop/Popit.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"
#include "scene/ShelfLayout.h"
#include "scene/UiBuild.h"

namespace toyswap {
namespace {

// A board's picture is made this many world units across (900 reference pixels); the
// screen draws it up to kBoardMaxSize across, as its band allows: from the top bar (the
// home button and the coin counter, 160 reference pixels, and a margin) down to the tabs.
constexpr float kBoardSize = 4.7f;
constexpr float kBoardMaxSize = 4.9f;
constexpr float kPixelsPerUnit = 192.0f;
constexpr float kBoardMargin = 24.0f;  // reference pixels
constexpr float kBoardTopInset = (160.0f + kBoardMargin) / kPixelsPerUnit;
// The shadow of a board: its base picture tinted dark plum, faint, and moved only a little
// right and down, so that it sits softly under the board rather than standing out beside it.
constexpr engine::Color kShadowTint = engine::Color::Hex(0x3a1f4d, 0.16f);
constexpr engine::Vec3 kShadowOffset{kBoardSize * 0.012f, -kBoardSize * 0.03f, 0};
// Sorting orders within a board: shadow, base, bubbles; the pop sparkle draws above all.
constexpr int kShadowOrder = 0;
constexpr int kBaseOrder = 1;
constexpr int kBubbleOrder = 2;

// One bubble of a board's layout, in world units relative to the board's centre.
struct BubbleSpot {
  engine::Vec2 centre;
  float radius = 0;
  engine::Color tint;
};

// The bubble layout drawn with a board's base picture: "<picture>.bubbles.json" beside the
// SVG, in the picture's own coordinates (origin top left, y down). The picture path comes
// from the checked catalogue and stays inside the sprites folder; the layout is its sibling.
bool LoadLayout(const SceneContext& ctx, const std::string& picture, std::vector<BubbleSpot>& spots,
                std::string& why) {
  std::filesystem::path rel(picture);
  rel.replace_extension(".bubbles.json");
  const std::filesystem::path file = ctx.sprites.SpritesFolder() / rel;
  const std::optional<std::string> text = engine::ReadFileText(file);
  if (!text) {
    why = "bubble layout " + file.string() + ": cannot open the file";
    return false;
  }
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  const auto fail = [&](const std::string& what) {
    why = "bubble layout " + file.string() + ": " + what;
    return false;
  };
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  const auto box = doc.find("viewBox");
  const auto radius = doc.find("radius");
  const auto list = doc.find("bubbles");
  if (box == doc.end() || !box->is_array() || box->size() != 2 || !(*box)[0].is_number() ||
      !(*box)[1].is_number())
    return fail("needs a viewBox of two numbers");
  if (radius == doc.end() || !radius->is_number() || radius->get<double>() <= 0)
    return fail("needs a positive radius");
  if (list == doc.end() || !list->is_array() || list->empty())
    return fail("needs a list of bubbles");
  const float width = (*box)[0].get<float>();
  const float height = (*box)[1].get<float>();
  if (width <= 0 || height <= 0) return fail("needs a positive viewBox");
  // The picture is drawn kBoardSize across; its viewBox is square.
  const float unit = kBoardSize / width;
  for (const nlohmann::json& b : *list) {
    const auto x = b.find("x");
    const auto y = b.find("y");
    const auto tint = b.find("tint");
    if (!b.is_object() || x == b.end() || y == b.end() || tint == b.end() || !x->is_number() ||
        !y->is_number() || !tint->is_string())
      return fail("a bubble needs x, y and tint");
    const std::string hex = tint->get<std::string>();
    if (hex.size() != 7 || hex[0] != '#' ||
        hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      return fail("a tint is written #RRGGBB, not " + hex);
    BubbleSpot spot;
    spot.centre = {(x->get<float>() - width * 0.5f) * unit,
                   (height * 0.5f - y->get<float>()) * unit};
    spot.radius = radius->get<float>() * unit;
    spot.tint = engine::Color::Hex(static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16)));
    spots.push_back(spot);
  }
  return true;
}

// A board: the root (its PopContainer), the base picture with its Shadow, and one bubble per
// entry of the layout, each its own sprite with its own circular hit area and a Popit. The
// base is the root's one child that is no bubble.
engine::Template BoardTemplate(const TradableScriptable& record, engine::SpriteHandle bubble,
                               std::shared_ptr<const std::vector<BubbleSpot>> spots) {
  const engine::SpriteHandle picture = record.TradableSprite;
  const std::string name = record.PopPrefabName;
  return engine::Template(
      name, [picture, bubble, spots, name](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* board = s.CreateObject(name, parent);
        auto* container = board->AddComponent<PopContainer>();
        engine::GameObject* base = s.CreateObject("Base", board);
        auto* sprite = base->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(picture);
        sprite->SetSize({kBoardSize, kBoardSize});
        sprite->SetSortingOrder(kBaseOrder);
        engine::GameObject* shadow = s.CreateObject("Shadow", base);
        shadow->SetLocalPosition(kShadowOffset);
        auto* shade = shadow->AddComponent<engine::SpriteRenderer>();
        shade->SetSprite(picture);
        shade->SetSize({kBoardSize, kBoardSize});
        shade->SetColor(kShadowTint);
        shade->SetSortingOrder(kShadowOrder);
        for (std::size_t i = 0; i < spots->size(); ++i) {
          const BubbleSpot& spot = (*spots)[i];
          engine::GameObject* o = s.CreateObject("Bubble" + std::to_string(i), board);
          o->SetLocalPosition({spot.centre.x, spot.centre.y, 0});
          auto* r = o->AddComponent<engine::SpriteRenderer>();
          r->SetSprite(bubble);
          r->SetSize({spot.radius * 2, spot.radius * 2});
          r->SetColor(spot.tint);
          r->SetSortingOrder(kBubbleOrder);
          o->AddComponent<engine::CircleCollider2D>()->Radius = spot.radius;
          o->AddComponent<Popit>();
        }
        container->Shadow = shadow;
        return board;
      });
}

}  // namespace

void BuildPopScreen(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  ViewManager& view = *ctx.view;
  const engine::SpriteHandle bubble = ctx.Sprite("pops/bubble.svg");
  for (TradableScriptable& record : ctx.pops) {
    auto spots = std::make_shared<std::vector<BubbleSpot>>();
    std::string why;
    if (!LoadLayout(ctx, record.SpritePath, *spots, why)) {
      // A board without its bubbles is broken content: the game does not start on it.
      engine::Log::Error(why);
      if (ctx.missing.empty()) ctx.missing = why;
      continue;
    }
    record.PopPrefab = BoardTemplate(record, bubble, std::move(spots));
  }

  engine::GameObject* canvas = ui::Canvas(s, "PopCanvas", layers::kScreens);
  canvas->SetActive(false);
  view.PopCanvas = canvas;
  canvas->GetComponent<engine::Canvas>()->SetEdgeColor(kPopScreenEdge);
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

  // The praise for a finished board: a ribbon with a word, over the board as it turns.
  engine::Image* ribbon = ui::Image(s, canvas, "CheerBadge", ctx.Sprite("ui/btn_pink.svg"),
                                    ui::Place{{0.5f, 0.5f}, {0, 0}, {540, 160}});
  ribbon->SetRaycastTarget(false);
  engine::Text* word =
      ui::Label(s, ribbon->Object(), "CheerWord", PopCheer::kWords[0],
                ui::Place{{0.5f, 0.5f}, {0, 8}, {500, 130}}, 84.0f, engine::Color::White());
  word->SetBold(true);
  word->SetRaycastTarget(false);
  // The board stands in the band between the top bar and the tabs.
  auto* stage = canvas->AddComponent<PopStage>();
  stage->ArtSize = kBoardSize;
  stage->MaxSize = kBoardMaxSize;
  stage->TopInset = kBoardTopInset;
  stage->BottomInset = (shelf::kHeight + kBoardMargin) / kPixelsPerUnit;
  auto* cheer = canvas->AddComponent<PopCheer>();
  cheer->Badge = ribbon->Object();
  cheer->Word = word;
}

}  // namespace toyswap
