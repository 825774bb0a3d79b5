/*
 * Places the children in two passes over the same list: the first adds up their widths, from which
 * the object's own width may be set, and the second carries a running x from the padded left edge
 * and writes local positions. The width has to be settled before the second pass, because the area
 * it fills is read from LocalRect.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Apply() {
  GameObject* self = Object();
  RectTransform* rt = self ? self->GetComponent<RectTransform>() : nullptr;
  if (!rt || IsDestroyed()) return;
  rt->Refresh();

  const auto takesPlace = [](GameObject* child) -> RectTransform* {
    if (child->IsDestroyed() || !child->ActiveSelf()) return nullptr;
    return child->GetComponent<RectTransform>();
  };
  float widths = 0.0f;
  int count = 0;
  for (GameObject* child : self->Children()) {
    if (RectTransform* c = takesPlace(child)) {
      widths += c->Size().x;
      ++count;
    }
  }
  if (FitWidth) {
    // Three children 100 wide, Spacing 10 and side paddings of 5 give 5 + 300 + 20 + 5 = 330.
    const float width = PaddingLeft + widths +
                        Spacing * static_cast<float>(count > 0 ? count - 1 : 0) + PaddingRight;
    const Vec2 size = rt->Size();
    if (size.x != width) rt->SetSize({width, size.y});
  }

  const Rect area = rt->LocalRect();
  const float bottom = area.min.y + PaddingBottom;
  const float top = area.max.y - PaddingTop;
  float x = area.min.x + PaddingLeft;
  for (GameObject* child : self->Children()) {
    RectTransform* c = takesPlace(child);
    if (!c) continue;
    const Vec2 size = c->Size();
    const Vec2 pivot = c->Pivot();
    float y = 0.0f;
    switch (ChildAlignment) {
      case VerticalAlign::Top:
        y = top - size.y * (1.0f - pivot.y);
        break;
      case VerticalAlign::Middle:
        // It is the pivot that gets placed: with pivot.y 0 and height 40 it lands 20 below the
        // middle.
        y = (bottom + top) * 0.5f + (pivot.y - 0.5f) * size.y;
        break;
      case VerticalAlign::Bottom:
        y = bottom + size.y * pivot.y;
        break;
    }
    const Vec3 old = child->LocalPosition();
    child->SetLocalPosition({x + size.x * pivot.x, y, old.z});
    // Reads the direct move back as the child's anchored position.
    c->Refresh();
    x += size.x + Spacing;
  }
}

}  // namespace engine
