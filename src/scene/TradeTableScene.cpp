// The trade table in the world (world units; the camera shows y -5 to 5 and x about
// -2.81 to 2.81 at 9:16): the table top that takes drops, the two holders of the piles,
// the player's three table buttons, the bot's side with its three buttons, the hands and
// the tutorial finger.
#include "game/flow/ViewManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"

namespace toyswap {
namespace {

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

}  // namespace

void BuildTradeTable(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  ViewManager& view = *ctx.view;
  engine::GameObject* table = s.CreateObject("TradeTable", ctx.world);
  table->SetActive(false);  // shown on the trade screen
  view.TradeTable = table;

  // The table top: its collider is the drop area (above the shelf, which ends near -1.4).
  engine::GameObject* top =
      WorldSprite(ctx, table, "TableTop", "table/table_top.svg", {0, 1.6f, 0}, {5.6f, 6.2f}, -100);
  auto* drop = top->AddComponent<engine::BoxCollider2D>();
  drop->Size = {5.6f, 6.0f};
  WorldSprite(ctx, table, "BotFace", "table/bot_face.svg", {0, 4.35f, 0}, {2.0f, 1.4f}, -90);

  engine::GameObject* userHolder = s.CreateObject("UserHolder", table);
  userHolder->SetLocalPosition({0, -1.2f, 0});
  view.UserHolder = userHolder;
  engine::GameObject* botHolder = s.CreateObject("BotHolder", table);
  botHolder->SetLocalPosition({0, 2.25f, 0});
  view.BotHolder = botHolder;

  // The player's buttons: add more, trade, cancel; dimmed until the first toy lands.
  const struct {
    const char* name;
    const char* sprite;
    float x;
    engine::Ref<engine::GameObject>* field;
  } userButtons[] = {{"UserAdd", "table/button_add.svg", -1.5f, &view.UserAdd},
                     {"UserAccept", "table/button_trade.svg", 0.0f, &view.UserAccept},
                     {"UserRefuse", "table/button_cancel.svg", 1.5f, &view.UserRefuse}};
  for (const auto& b : userButtons) {
    engine::GameObject* o =
        WorldSprite(ctx, table, b.name, b.sprite, {b.x, -0.5f, 0}, {1.1f, 1.1f}, 10);
    o->AddComponent<engine::BoxCollider2D>()->Size = {1.1f, 1.1f};
    *b.field = o;
  }
  // The bot's buttons near the top: pressed only by the bot's hand.
  WorldSprite(ctx, table, "BotAddMoreBtn", "table/bot_button_add.svg", {-1.5f, 3.0f, 0},
              {0.9f, 0.9f}, 10);
  WorldSprite(ctx, table, "BotTardeBtn", "table/bot_button_trade.svg", {0.0f, 3.0f, 0},
              {0.9f, 0.9f}, 10);
  WorldSprite(ctx, table, "BotCancelBtn", "table/bot_button_cancel.svg", {1.5f, 3.0f, 0},
              {0.9f, 0.9f}, 10);

  // The hands wait off screen.
  WorldSprite(ctx, table, "UserHand", "table/hand_player.svg", {0, -8.0f, 0}, {1.4f, 2.8f}, 20000);
  WorldSprite(ctx, table, "BotHand", "table/hand_bot.svg", {0, 9.0f, 0}, {1.4f, 2.8f}, 20000);

  // The tutorial finger slides from the shelf up to the table; it and its target share
  // the table as parent.
  engine::GameObject* finger = WorldSprite(ctx, table, "FingerTutorial", "table/finger.svg",
                                           {-1.6f, -3.6f, 0}, {0.9f, 1.2f}, 25000);
  finger->SetActive(false);
  view.FingerTutorial = finger;
  engine::GameObject* target = s.CreateObject("TablePosForfinger", table);
  target->SetLocalPosition({-0.4f, 1.4f, 0});
  view.TablePosForfinger = target;
}

}  // namespace toyswap
