#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Pointer;
class SpriteRenderer;
}  // namespace engine

namespace toyswap {

class PopContainer;

// One bubble of a pop board: a direct child of the board's root, with its own sprite and
// its own circular hit area. A press on it pops it; so does a finger sliding onto it, or
// across it between two samples of a fast slide, while held down: every finger on the
// screen at once, each on its own. A popped bubble is drawn as the board's own dimple (its
// sprite all but clear) with a burst in its colour, until the board turns over and the
// reset raises it again in the colour it was made with.
class Popit : public engine::Component,
              public engine::IPointerEnterHandler,
              public engine::IPointerDownHandler {
 public:
  // A pointer is held, as this bubble saw it at its last frame step (one that went down
  // since the bubble's last reset).
  bool ShouldPop = false;
  bool AlreadyPopped = false;
  engine::Ref<PopContainer> MyContainer;           // the board on the parent object
  engine::Ref<engine::SpriteRenderer> MyRenderer;  // the bubble's own sprite

  void PopMe();
  void Reset();

  void OnPointerEnter(const engine::PointerEvent& e) override;
  void OnPointerDown(const engine::PointerEvent& e) override;

 protected:
  void OnCreated() override;
  void OnFrame(float dt) override;

 private:
  void PopIfCrossed(const engine::Pointer& pointer, std::uint32_t sliding);

  engine::Color fresh_{1, 1, 1, 1};  // the sprite's colour as made
  // The pointers (Pointer::Bit) behind ShouldPop: each went down since the last reset and
  // is still held, so its slides pop.
  std::uint32_t heldSeen_ = 0;
};

}  // namespace toyswap
