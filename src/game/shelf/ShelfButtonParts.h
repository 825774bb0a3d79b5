#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/flow/ViewManager.h"
#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// What the two kinds of shelf button (the trade shelf's and the pop shelf's) do alike.
namespace toyswap::shelf {

inline void Show(const engine::Ref<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* o = ref.Get()) o->SetActive(shown);
}

// Adds `method` of `self` to the click event of the button on self's object. The listener
// holds a handle, so a click after the shelf button is gone does nothing.
template <class T>
void ListenToClick(T* self, void (T::*method)()) {
  auto* button = self->Object()->template GetComponent<engine::Button>();
  if (!button) return;
  button->OnClick.Add([ref = engine::Ref<T>(self), method] {
    if (T* b = ref.Get()) (b->*method)();
  });
}

// The toy's picture on the button's standing, dragged and shadow images.
inline void ShowPicture(const engine::SpriteHandle& sprite,
                        std::initializer_list<const engine::Ref<engine::Image>*> images) {
  for (const auto* image : images) {
    if (engine::Image* i = image->Get()) i->SetSprite(sprite);
  }
}

// The for-sale face: the lock and the price tag with the coin icon, `price` and what a
// purchase brings (`receive`); no count badge. T is either kind of shelf button.
template <class T>
void ShowForSale(T& button, std::int32_t price, const std::string& receive) {
  if (engine::Image* icon = button.CurrencyIcon.Get()) {
    if (ViewManager* view = ViewManager::Instance()) icon->SetSprite(view->CoinSprite);
  }
  Show(button.LockIndicator, true);
  Show(button.PriceLock, true);
  Show(button.CountNotification, false);
  if (engine::Text* t = button.PricreText.Get()) t->SetText(std::to_string(price));
  if (engine::Text* t = button.ReceiveText.Get()) t->SetText(receive);
}

}  // namespace toyswap::shelf
