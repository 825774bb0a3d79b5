#pragma once

#include <cstdint>
#include <string>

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

// One pop-it on the pop screen's shelf. An owned pop-it's tap places its board (or
// wobbles the board already there); a locked one shows the lock, the coin icon, its
// price and "UNLOCK", and a tap buys it with coins.
class PopButton : public engine::Component {
 public:
  engine::Ref<engine::GameObject> CountNotification;
  engine::Ref<engine::GameObject> PriceLock;
  engine::Ref<engine::GameObject> LockIndicator;
  engine::Ref<engine::Image> StandingImage;
  engine::Ref<engine::Image> DraggableImage;
  engine::Ref<engine::Image> DraggableShadow;
  engine::Ref<engine::Image> CurrencyIcon;
  engine::Ref<engine::Text> PricreText;
  engine::Ref<engine::Text> ReceiveText;

  void ConfigureButton(const TradableScriptable* Tr, std::int32_t OwnedAmount, bool first);
  void RefreshButton();
  bool CanUse() const;

  const std::string& ItemId() const { return MyID; }

 private:
  void ClickedButton();

  engine::Template PopToy;  // the toy's board template
  const TradableScriptable* MyData = nullptr;
  std::string MyID;
};

}  // namespace toyswap
