#pragma once

#include <initializer_list>

#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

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

}  // namespace toyswap::shelf
