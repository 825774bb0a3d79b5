// The trade table in the world (world units; the camera shows y -5 to 5 and x about
// -2.81 to 2.81 at 9:16): the table top, whose collider on the table object takes drops,
// the two holders of the piles, the player's three table buttons, the bot's side with its
// three buttons, the hands, the bot's refusal, the tutorial finger and the table's
// manager with the bot's table toy.
#include "game/flow/ViewManager.h"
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
#include "platform/ui/Text.h"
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
constexpr int kRobotOrder = -90;
constexpr int kButtonOrder = 1;
constexpr int kHandOrder = 20000;
constexpr int kFingerOrder = 25000;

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
// button, 150 reference pixels from the top, and a margin) and the shelf's row of tabs,
// which the table's foot goes a little behind (not so far that the player's buttons do).
// A taller screen than 9:16 leaves its extra room above the robot; at 9:16 (and on the
// letterboxed tablets) the table and all that stands on it scale down about the foot
// until the robot's head and the table's top edge clear the top bar. The backdrop stays
// centred on the screen at its size, and the bot's speech bubble (a canvas of its own)
// follows the robot.
class TableFit final : public engine::Component {
 public:
  static constexpr float kFoot = 1.77f - 6.46f * 0.5f;  // the table top's lower edge
  static constexpr float kTop =
      5.1f;  // the robot's head (its antenna stands between the bar's ends)
  static constexpr float kBubbleY = 2.75f;   // under the robot
  static constexpr float kTopBar = 160.0f;   // reference pixels from the screen's top
  static constexpr float kUnderTabs = 0.3f;  // of the foot, in world units
  static constexpr float kBackdropHeight = 12.27f;
  static constexpr float kBleed = 0.02f;

  engine::Ref<engine::GameObject> Backdrop;
  engine::Ref<engine::RectTransform> Bubble;

  // The table's scale and height for a screen whose safe area runs from world y `bottom`
  // to `top` (the top bar and the shelf keep inside it).
  static engine::Vec2 Fit(float bottom, float top) {
    constexpr float kPixelsPerUnit = 192.0f;
    const float foot = bottom + shelf::kHeight / kPixelsPerUnit - kUnderTabs;
    const float ceiling = top - kTopBar / kPixelsPerUnit;
    const float scale = std::clamp((ceiling - foot) / (kTop - kFoot), 0.5f, 1.0f);
    return {scale, foot - kFoot * scale};
  }

 protected:
  void OnActivated() override { Apply(); }
  void OnFrame(float) override { Apply(); }

 private:
  void Apply() {
    const engine::Camera* camera = GetScene().Find<engine::Camera>();
    if (!camera) return;
    const float halfHeight = camera->HalfHeight();
    const engine::Vec3 applied{halfHeight, camera->SafeBottom(), camera->SafeTop()};
    if (applied == applied_) return;
    applied_ = applied;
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
    if (engine::RectTransform* bubble = Bubble.Get()) {
      const engine::Vec2 p = bubble->AnchoredPosition();
      bubble->SetAnchoredPosition({p.x, (fit.y + kBubbleY * fit.x) * 192.0f});
    }
  }

  engine::Vec3 applied_{-1.0f, 0.0f, 0.0f};  // the half height and safe edges fitted to
};

// The bot's refusal: a speech bubble under the robot, on a canvas of its own that shows
// with the table. It shows itself for a moment and hides again.
engine::GameObject* BuildBotAngryMessage(SceneContext& ctx, engine::GameObject* table) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "TableNotices", layers::kScreens + 1);
  canvas->SetParent(table, false);
  // World (0, 2.75) at 192 px per unit from the screen's middle; it pops in to 1.3 times
  // this size.
  engine::Image* bubble =
      ui::Image(s, canvas, "BotAngryMessage", ctx.Sprite("table/bot_no_bubble.svg"),
                ui::Place{{0.5f, 0.5f}, {0, 2.75f * 192.0f}, {470, 228}});
  bubble->SetRaycastTarget(false);
  engine::Text* text =
      ui::Label(s, bubble->Object(), "BotAngryText", "No way!",
                ui::Place{{0.5f, 0.5f}, {0, -6}, {330, 120}}, 64.0f, engine::Color::Hex(0xd83a4f));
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
    auto* mine = toy->AddComponent<engine::SpriteRenderer>();
    mine->SetSize({0.625f, 0.625f});
    engine::GameObject* shadow = s.CreateObject("Shadow", toy);
    shadow->SetLocalPosition({0.04f, -0.05f, 0});
    auto* shade = shadow->AddComponent<engine::SpriteRenderer>();
    shade->SetSize({0.625f, 0.625f});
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
  WorldSprite(ctx, table, "Robot", "table/robot.svg", {0, 4.3f, 0}, {2.9f, 2.3f}, kRobotOrder);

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
      {"UserAdd", "table/btn_add.svg", -1.5f, Type::AddMore, &view.UserAdd},
      {"UserAccept", "table/btn_trade.svg", 0.0f, Type::InitiateTrade, &view.UserAccept},
      {"UserRefuse", "table/btn_cancel.svg", 1.5f, Type::CancelTrade, &view.UserRefuse}};
  for (const auto& b : userButtons) {
    engine::GameObject* o =
        WorldSprite(ctx, table, b.name, b.sprite, {b.x, -0.5f, 0}, {1.04f, 1.04f}, kButtonOrder);
    auto* collider = o->AddComponent<engine::BoxCollider2D>();
    collider->Size = {1.04f, 1.04f};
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

  // The bot's buttons near the top: pressed only by the bot's hand.
  trade->BotAddMoreBtn = WorldSprite(ctx, table, "BotAddMoreBtn", "table/bot_btn_add.svg",
                                     {-1.5f, 3.0f, 0}, {0.9f, 0.9f}, kButtonOrder);
  trade->BotTardeBtn = WorldSprite(ctx, table, "BotTardeBtn", "table/bot_btn_trade.svg",
                                   {0.0f, 3.0f, 0}, {0.9f, 0.9f}, kButtonOrder);
  trade->BotCancelBtn = WorldSprite(ctx, table, "BotCancelBtn", "table/bot_btn_cancel.svg",
                                    {1.5f, 3.0f, 0}, {0.9f, 0.9f}, kButtonOrder);

  // The hands wait off screen, hidden, until a timeline shows them.
  engine::GameObject* userHand = WorldSprite(ctx, table, "UserHand", "table/user_hand.svg",
                                             table_layout::kUserHandPark, {1.2f, 2.4f}, kHandOrder);
  userHand->SetActive(false);
  trade->UserHand = userHand;
  engine::GameObject* botHand = WorldSprite(ctx, table, "BotHand", "table/bot_hand.svg",
                                            table_layout::kBotHandPark, {1.2f, 2.4f}, kHandOrder);
  botHand->SetActive(false);
  trade->BotHand = botHand;

  trade->BotAngryMessage = BuildBotAngryMessage(ctx, table);
  auto* fit = table->AddComponent<TableFit>();
  fit->Backdrop = backdrop;
  fit->Bubble = trade->BotAngryMessage.Get()->GetComponent<engine::RectTransform>();

  // The tutorial finger slides from the shelf up to the table; it and its target share
  // the table as parent.
  engine::GameObject* finger = WorldSprite(ctx, table, "FingerTutorial", "ui/finger.svg",
                                           {-1.6f, -3.6f, 0}, {1.04f, 1.25f}, kFingerOrder);
  finger->SetActive(false);
  view.FingerTutorial = finger;
  engine::GameObject* target = s.CreateObject("TablePosForfinger", table);
  target->SetLocalPosition({-0.4f, 1.4f, 0});
  view.TablePosForfinger = target;
}

}  // namespace toyswap
