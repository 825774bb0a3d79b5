#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace toyswap {

struct TradableScriptable;

// One toy on the trade shelf: its picture and one of two faces, the owned face (a badge
// with the owned count) or the for-sale face (coin icon, price, "GET n"). A tap on a
// for-sale button buys the toy; an owned toy is dragged onto the table instead (the drag
// handler on the same button asks CanUse and places the toy through DropIt).
class TradableBtn : public engine::Component {
 public:
  engine::Ref<engine::GameObject> CountNotification;
  engine::Ref<engine::Text> HasAmountText;
  engine::Ref<engine::GameObject> LockIndicator;
  engine::Ref<engine::GameObject> PriceLock;
  engine::Ref<engine::Image> CurrencyIcon;
  engine::Ref<engine::Text> PricreText;
  engine::Ref<engine::Text> ReceiveText;
  engine::Ref<engine::Image> StandingImage;
  engine::Ref<engine::Image> DraggableImage;
  engine::Ref<engine::Image> DraggableShadow;
  engine::Template DropObject;  // the player's table toy

  void ConfigureButton(const TradableScriptable* Tr, std::int32_t OwnedAmount, bool first);
  void RefreshButton();
  bool CanUse() const;
  // Places one piece of the toy on the table at the hit point, no higher than the limit;
  // nothing once the table's trade is decided.
  void DropIt(engine::Vec2 Hitpoint, float MaximumHeight);

  const std::string& ItemId() const { return MyID; }
  const TradableScriptable* Data() const { return MyData; }
  const engine::SpriteHandle& Sprite() const { return SpriteRep; }

 private:
  void ClickedButton();

  engine::SpriteHandle SpriteRep;
  const TradableScriptable* MyData = nullptr;
  std::string MyID;
};

}  // namespace toyswap
