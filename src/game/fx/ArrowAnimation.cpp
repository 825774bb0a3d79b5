/*
 * Builds one endless two-leg tween on the anchored x of the image's rect when the component is
 * created; an object without an image or rect is left still.
 */
#include "game/fx/ArrowAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace toyswap {

void ArrowAnimation::OnCreated() {
  engine::Image* image = Object()->GetComponent<engine::Image>();
  arrow = image;
  if (!image) return;
  image->SetEnabled(true);
  engine::RectTransform* rect = image->GetRectTransform();
  if (!rect) return;
  // One pass lasts 0.8 s, then Restart jumps x back to its starting value instead of easing there.
  engine::Sequence::Create(GetScene())
      .Append(engine::TweenAnchorPosX(rect, -45.0f, 0.4f))
      .Append(engine::TweenAnchorPosX(rect, -120.0f, 0.4f))
      .SetLoops(-1, engine::LoopType::Restart)
      .BindTo(engine::Ref<engine::SceneEntity>(this))
      .Play();
}

}  // namespace toyswap
