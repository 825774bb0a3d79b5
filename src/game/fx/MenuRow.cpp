/*
 * Compares which members are active with the pattern of the last layout, on activation and on each
 * frame, and lays the row out again only when it differs: placed directly on activation, slid on a
 * frame.
 */
#include "game/fx/MenuRow.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace toyswap {

void MenuRow::OnActivated() {
  Arrange(false);
}

void MenuRow::OnFrame(float /*dt*/) {
  Arrange(true);
}

void MenuRow::Arrange(bool slide) {
  std::vector<bool> shown;
  shown.reserve(Members.size());
  float width = 0.0f;
  int count = 0;
  for (const auto& member : Members) {
    engine::RectTransform* rect = member.Get();
    const bool on = rect && rect->Object()->ActiveSelf();
    shown.push_back(on);
    if (!on) continue;
    width += rect->Size().x;
    ++count;
  }
  if (shown == shown_) return;
  shown_ = std::move(shown);
  if (count > 1) width += Gap * static_cast<float>(count - 1);
  // With widths 100 and 200 and a Gap of 20, the row is 320 wide, starts at -160 and centres its
  // members at -110 and 60.
  float left = -width * 0.5f;
  for (const auto& member : Members) {
    engine::RectTransform* rect = member.Get();
    if (!rect || !rect->Object()->ActiveSelf()) continue;
    const float x = left + rect->Size().x * 0.5f;
    left += rect->Size().x + Gap;
    if (slide) {
      engine::TweenAnchorPosX(rect, x, kSlideSeconds);
    } else {
      rect->SetAnchoredPositionX(x);
    }
  }
}

}  // namespace toyswap
