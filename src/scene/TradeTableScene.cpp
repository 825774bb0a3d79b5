// The trade table in the world (world units; the camera shows y -5 to 5 and x about
// -2.81 to 2.81 at 9:16): the table top, whose collider on the table object takes drops,
// the two holders of the piles, the player's three table buttons, the bot's side with its
// three buttons, the hands, the bot's refusal, the tutorial finger and the table's
// manager with the bot's table toy.
#include "game/flow/ViewManager.h"
#include "game/fx/TutorialHint.h"
#include "game/panels/AddMoreAnim.h"
#include "game/trade/ClickedSpriteButton.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/TableLayout.h"
#include "game/trade/TradeTableManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scene/RobotFacesScene.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"
#include "scene/ShelfLayout.h"
#include "scene/UiBuild.h"

#include <algorithm>

namespace toyswap {
namespace {

// Drawing orders of the world, bottom to top; table toys count up from 2 (their shadows
// take the even orders), so everything that must cover them sits far above.
constexpr int kBackdropOrder = -200;
constexpr int kTableOrder = -100;
constexpr int kRobotOrder = -150;  // behind the table top
constexpr int kButtonOrder = 1;
constexpr int kHandOrder = 20000;

engine::GameObject* WorldSprite(SceneContext& ctx, engine::GameObject* parent, std::string name,
                                std::string_view sprite, engine::Vec3 position, engine::Vec2 size,
                                int order) {
  engine::GameObject* o = ctx.scene.CreateObject(std::move(name), parent);
  o->SetLocalPosition(position);
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(ctx.Sprite(sprite));
  r->SetSize(size);
  r->SetSortingOrder(order);
  return o;
}

// The table's room on the screen: between the top bar (the coin counter and the home
// button, 160 reference pixels from the top) and the shelf's row of tabs, which the
// table's foot goes a little behind (not so far that the player's buttons do). The table
// and all that stands on it scale about the foot (table_layout::Fit) so that the far rim
// clears the top bar and the robot's head, which rises between the bar's ends, stays on the
// screen; a taller screen than 9:16 leaves its extra room above the robot. The backdrop
// stays centred on the screen at its size, and the pieces of the table that are drawn on
// canvases (the fairness slider, the bot's speech bubble) follow the table.
class TableFit final : public engine::Component {
 public:
  static constexpr float kTopBar = 160.0f;   // reference pixels from the screen's top
  static constexpr float kUnderTabs = 0.3f;  // of the foot, in world units
  static constexpr float kBackdropHeight = 12.27f;
  static constexpr float kBleed = 0.02f;
  static constexpr float kPixelsPerUnit = 192.0f;
  // Right of the screen's middle, the bar's room ends at the coin counter, with a hair to
  // spare.
  static constexpr float kBarBandHalf =
      1080.0f * 0.5f - top_bar::kMargin - top_bar::kCoinWidth - 4.0f;

  engine::Ref<engine::GameObject> Backdrop;
  engine::Ref<engine::RectTransform> Bubble;
  engine::Ref<engine::GameObject> Notices;  // the bubble's canvas, shown with the table

  // The table's scale and height for a screen whose safe area runs from world y `bottom`
  // to `top` (the top bar, the shelf and the robot's head keep inside it).
  static engine::Vec2 Fit(float bottom, float top) {
    const float foot = bottom + shelf::kHeight / kPixelsPerUnit - kUnderTabs;
    const float barBottom = top - kTopBar / kPixelsPerUnit;
    return table_layout::Fit(top, foot, barBottom, kBarBandHalf / kPixelsPerUnit);
  }

 protected:
  void OnActivated() override {
    if (engine::GameObject* notices = Notices.Get()) notices->SetActive(true);
    Apply();
  }
  void OnDeactivated() override {
    if (engine::GameObject* notices = Notices.Get()) notices->SetActive(false);
  }
  void OnFrame(float) override { Apply(); }

 private:
  // A canvas piece of the table at (x, y) on the table, at the table's scale.
  static void Follow(engine::RectTransform* rect, engine::Vec2 fit, float x, float y) {
    if (!rect) return;
    rect->SetAnchoredPosition({x * fit.x * kPixelsPerUnit, (fit.y + y * fit.x) * kPixelsPerUnit});
    rect->Object()->SetLocalScale({fit.x, fit.x, 1.0f});
  }

  void Apply() {
    const engine::Camera* camera = GetScene().Find<engine::Camera>();
    if (!camera) return;
    const float halfHeight = camera->HalfHeight();
    const ViewManager* view = ViewManager::Instance();
    engine::Slider* slider = view ? view->FairnessSlider.Get() : nullptr;
    const engine::Vec3 applied{halfHeight, camera->SafeBottom(), camera->SafeTop()};
    if (applied == applied_ && slider == slider_.Get()) return;
    applied_ = applied;
    slider_ = slider;
    const engine::Vec2 fit = Fit(applied.y, applied.z);
    engine::GameObject* table = Object();
    const engine::Vec3 at = table->LocalPosition();
    table->SetLocalPosition({at.x, fit.y, at.z});
    table->SetLocalScale({fit.x, fit.x, 1.0f});
    if (engine::GameObject* backdrop = Backdrop.Get()) {
      // Centred on the camera (at world y 0), unscaled by the table, and grown (with a
      // hair to spare, for rounding) when a screen is taller than it.
      const float cover = std::max(1.0f, (2.0f * halfHeight + kBleed) / kBackdropHeight);
      backdrop->SetLocalPosition({0.0f, -fit.y / fit.x, 0.0f});
      backdrop->SetLocalScale({cover / fit.x, cover / fit.x, 1.0f});
    }
    Follow(Bubble.Get(), fit, table_layout::kBubble.x, table_layout::kBubble.y);
    if (slider)
      Follow(slider->Object()->GetComponent<engine::RectTransform>(), fit, 0.0f,
             table_layout::kSliderY);
  }

  engine::Vec3 applied_{-1.0f, 0.0f, 0.0f};  // the half height and safe edges fitted to
  engine::Ref<engine::Slider> slider_;
};

// The bot's refusal: a speech bubble beside the robot's head, on a canvas of its own that
// shows with the table. The fit places and scales the bubble's spot; the bubble in it
// shows itself for a moment and hides again.
engine::GameObject* BuildBotAngryMessage(SceneContext& ctx, engine::GameObject** spot) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "TableNotices", layers::kScreens + 1);
  canvas->SetActive(false);  // the table's fit shows it with the table
  *spot = ui::Node(s, canvas, "BubbleSpot", ui::Place{{0.5f, 0.5f}, {0, 0}, {440, 214}});
  // It pops in to 1.3 times this size.
  engine::Image* bubble =
      ui::Image(s, *spot, "BotAngryMessage", ctx.Sprite("table/bot_no_bubble.svg"),
                ui::Place{{0.5f, 0.5f}, {0, 0}, {440, 214}});
  bubble->SetRaycastTarget(false);
  engine::Text* text =
      ui::Label(s, bubble->Object(), "BotAngryText", "No way!",
                ui::Place{{0.5f, 0.5f}, {0, -6}, {330, 120}}, 66.0f, engine::Color::Hex(0xd83a4f));
  text->SetBold(true);
  text->SetRaycastTarget(false);
  engine::GameObject* message = bubble->Object();
  message->AddComponent<AddMoreAnim>();
  message->SetActive(false);
  return message;
}

}  // namespace

// A table toy, the player's or the bot's: the picture, and its shadow one sorting step
// below, slightly down and to the right (the toys' art has no shadow of its own).
engine::Template TableToyTemplate(const char* name) {
  return engine::Template(name, [name](engine::Scene& s, engine::GameObject* parent) {
    engine::GameObject* toy = s.CreateObject(name, parent);
    constexpr float kSize = table_layout::kToySize;
    auto* mine = toy->AddComponent<engine::SpriteRenderer>();
    mine->SetSize({kSize, kSize});
    engine::GameObject* shadow = s.CreateObject("Shadow", toy);
    shadow->SetLocalPosition({0.04f, -0.05f, 0});
    auto* shade = shadow->AddComponent<engine::SpriteRenderer>();
    shade->SetSize({kSize, kSize});
    shade->SetColor(engine::Color::Hex(0x3a2540, 0.3f));
    auto* item = toy->AddComponent<InstatiatedSprite>();
    item->Mine = mine;
    item->MyShadow = shade;
    return toy;
  });
}

void BuildTradeTable(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  ViewManager& view = *ctx.view;
  engine::GameObject* table = s.CreateObject("TradeTable", ctx.world);
  table->SetActive(false);  // shown on the trade screen
  view.TradeTable = table;

  // The table object's own collider is the drop area: the table top above the shelf
  // (which ends near world y -1.4) up to the top of the screen.
  auto* drop = table->AddComponent<engine::BoxCollider2D>();
  drop->Offset = {0.0f, 1.8f};
  drop->Size = {5.625f, 6.4f};

  // Wide and tall enough for a 9:19.5 screen at the camera's width (TableFit grows it on a
  // taller one).
  engine::GameObject* backdrop = WorldSprite(ctx, table, "Backdrop", "table/background.svg",
                                             {0, 0, 0}, {6.9f, 12.27f}, kBackdropOrder);
  WorldSprite(ctx, table, "TableTop", "table/table_top.svg", {0, 1.77f, 0}, {5.625f, 6.46f},
              kTableOrder);
  // The table's legs run on behind the shelf: a second copy, lower and beneath the first,
  // shows only its sides and the player's half going on past the first one's cut edge.
  WorldSprite(ctx, table, "TableFoot", "table/table_top.svg", {0, 1.77f - 0.6f, 0}, {5.625f, 6.46f},
              kTableOrder - 1);
  // The robot stands behind the table, its head over the far rim.
  BuildRobotFaces(ctx, WorldSprite(ctx, table, "Robot", "table/robot.svg", table_layout::kRobot,
                                   table_layout::kRobotSize, kRobotOrder));

  engine::GameObject* userHolder = s.CreateObject("UserHolder", table);
  userHolder->SetLocalPosition(table_layout::kUserHolder);
  view.UserHolder = userHolder;
  engine::GameObject* botHolder = s.CreateObject("BotHolder", table);
  botHolder->SetLocalPosition(table_layout::kBotHolder);
  view.BotHolder = botHolder;

  // The player's buttons: add more, trade, cancel; dimmed and untouchable until the first
  // toy of a trade game lands.
  using Type = ClickedSpriteButton::ButtonType;
  const struct {
    const char* name;
    const char* sprite;
    float x;
    Type type;
    engine::Ref<engine::GameObject>* field;
  } userButtons[] = {
      {"UserAdd", "table/btn_add.svg", -table_layout::kButtonSpacing, Type::AddMore, &view.UserAdd},
      {"UserAccept", "table/btn_trade.svg", 0.0f, Type::InitiateTrade, &view.UserAccept},
      {"UserRefuse", "table/btn_cancel.svg", table_layout::kButtonSpacing, Type::CancelTrade,
       &view.UserRefuse}};
  for (const auto& b : userButtons) {
    constexpr float kSize = table_layout::kUserButtonSize;
    engine::GameObject* o =
        WorldSprite(ctx, table, b.name, b.sprite, {b.x, table_layout::kUserButtonY, 0},
                    {kSize, kSize}, kButtonOrder);
    auto* collider = o->AddComponent<engine::BoxCollider2D>();
    collider->Size = {kSize, kSize};
    collider->SetEnabled(false);
    o->GetComponent<engine::SpriteRenderer>()->SetColor({1, 1, 1, 0.5f});
    o->AddComponent<ClickedSpriteButton>()->WhatAmI = b.type;
    *b.field = o;
  }

  // The table's manager, on an object of its own under the table.
  auto* trade = s.CreateObject("TradeTableManager", table)->AddComponent<TradeTableManager>();
  trade->UserTransform = userHolder;
  trade->BotTransform = botHolder;
  trade->DropObject = TableToyTemplate("BotToy");

  // The bot's buttons along the far side of its half, under the robot: pressed only by
  // the bot's hand.
  constexpr float kBot = table_layout::kBotButtonSize;
  constexpr float kBotY = table_layout::kBotButtonY;
  constexpr float kStep = table_layout::kButtonSpacing;
  trade->BotAddMoreBtn = WorldSprite(ctx, table, "BotAddMoreBtn", "table/bot_btn_add.svg",
                                     {-kStep, kBotY, 0}, {kBot, kBot}, kButtonOrder);
  trade->BotTardeBtn = WorldSprite(ctx, table, "BotTardeBtn", "table/bot_btn_trade.svg",
                                   {0.0f, kBotY, 0}, {kBot, kBot}, kButtonOrder);
  trade->BotCancelBtn = WorldSprite(ctx, table, "BotCancelBtn", "table/bot_btn_cancel.svg",
                                    {kStep, kBotY, 0}, {kBot, kBot}, kButtonOrder);

  // The hands wait off screen, hidden, until a timeline shows them.
  engine::GameObject* userHand = WorldSprite(ctx, table, "UserHand", "table/user_hand.svg",
                                             table_layout::kUserHandPark, {1.2f, 2.4f}, kHandOrder);
  userHand->SetActive(false);
  trade->UserHand = userHand;
  engine::GameObject* botHand = WorldSprite(ctx, table, "BotHand", "table/bot_hand.svg",
                                            table_layout::kBotHandPark, {1.2f, 2.4f}, kHandOrder);
  botHand->SetActive(false);
  trade->BotHand = botHand;

  engine::GameObject* bubbleSpot = nullptr;
  trade->BotAngryMessage = BuildBotAngryMessage(ctx, &bubbleSpot);
  auto* fit = table->AddComponent<TableFit>();
  fit->Backdrop = backdrop;
  fit->Bubble = bubbleSpot->GetComponent<engine::RectTransform>();
  fit->Notices = bubbleSpot->Parent();

  // The first trade's lesson: a finger over every screen (a canvas of its own) that
  // carries a ghost of the shelf's first toy onto the middle of the player's room.
  engine::GameObject* lesson = ui::Canvas(s, "TutorialCanvas", layers::kTutorial);
  engine::GameObject* finger =
      ui::Node(s, lesson, "FingerTutorial", ui::Place{{0.5f, 0.5f}, {0, 0}, {10, 10}});
  auto* hint = finger->AddComponent<TutorialHint>();
  engine::Image* ghost =
      ui::Image(s, finger, "Ghost", nullptr, ui::Place{{0.5f, 0.5f}, {0, 0}, {170, 170}});
  ghost->SetRaycastTarget(false);
  hint->Ghost = ghost;
  // The picture's fingertip is at (70, 24) of its 200 x 240: the holder's place.
  engine::Image* hand = ui::Image(s, finger, "Hand", ctx.Sprite("ui/finger.svg"),
                                  ui::Place{{0.5f, 0.5f}, {30, -96}, {200, 240}});
  hand->SetRaycastTarget(false);
  hint->Hand = hand;
  finger->SetActive(false);
  view.FingerTutorial = finger;
  engine::GameObject* target = s.CreateObject("TablePosForfinger", table);
  target->SetLocalPosition(table_layout::kUserHolder);
  view.TablePosForfinger = target;
}

}  // namespace toyswap
