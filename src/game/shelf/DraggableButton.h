#pragma once

#include <optional>

#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace toyswap {

class TradableBtn;

// The drag handler of a trade shelf button. The first movement of every drag decides what
// the drag is: a mainly sideways one scrolls the shelf (the events are handed on to the
// scroll view among the button's ancestors), any other on an owned toy lifts the toy's
// picture and carries it under the finger, never above the table's height limit. The end
// of a drag that was no scroll tries a drop: released over a 2D collider (the table), one
// piece of an owned toy goes onto the table through the button's DropIt. A scroll never
// drops, wherever it ends.
//
// While lifted, the picture holder (the parent of _displayImage) is carried on the
// shelf's canvas itself, outside the scroll view's clipping and over the rest of the
// shelf; it goes back onto its button when the drag ends or the button goes away. Over
// the table it eases to the size the toy has on the table, so the drop is no jump; back
// over the shelf it grows to its lifted size again.
class DraggableButton : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  engine::Ref<TradableBtn> TB;
  engine::Ref<engine::Image> _displayImage;

  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;

  // The drop test at the pointer: places a piece and returns the object whose collider
  // was hit, or null.
  engine::GameObject* DropObject();
  // Puts the picture holder back onto its button.
  void CustomDisable();

  // The highest world y at which a toy may be lifted or dropped: the line between the
  // table's halves, read afresh at each movement of a drag (the table is fitted to the
  // screen).
  float MaxHeight() const { return MaximumHeight; }
  bool RoutesToParent() const { return routeToParent; }

 protected:
  void OnDeactivated() override;
  void OnFrame(float dt) override;

 private:
  template <class Handler>
  void DoForParents(const engine::PointerEvent& e,
                    void (Handler::*method)(const engine::PointerEvent&));
  engine::GameObject* Holder() const;
  void FollowTable();
  // The collider a release at screen point `p` would drop on (any 2D collider is the table).
  std::optional<engine::RaycastHit2D> DropTestAt(engine::Vec2 p);
  bool Owned() const;

  bool routeToParent = false;
  engine::Ref<engine::GameObject> _parent;
  float LastGoodHeight = 0.0f;
  float MaximumHeight = 2.6f;
  // Where the lifted picture is carried, and its place and scale on the button.
  engine::Ref<engine::GameObject> liftLayer_;
  int homeIndex_ = 0;
  engine::Vec3 homeScale_{1, 1, 1};
  float liftedScale_ = 1.0f;  // the picture's scale on the screen as it was lifted
  engine::Vec2 dragAt_{};     // where the finger that carries the picture last was
};

}  // namespace toyswap
