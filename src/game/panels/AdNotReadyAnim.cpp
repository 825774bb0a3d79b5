/*
 * Rebuilds one grow, hold and shrink sequence at each activation.
 */
#include "game/panels/AdNotReadyAnim.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

namespace toyswap {

void AdNotReadyAnim::OnActivated() {
  engine::GameObject* self = Object();
  self->SetLocalScale({0.0f, 0.0f, 0.0f});
  // A run cut short by hiding the object elsewhere must not keep writing the scale beside the new
  // one.
  Animsequence.Kill();
  const engine::Ref<engine::GameObject> selfRef(self);
  Animsequence = engine::Sequence::Create(GetScene());
  Animsequence.BindTo(this)
      .Append(engine::TweenScale(self, {1.4f, 1.4f, 1.4f}, 0.4f))
      .AppendInterval(1.0f)
      .Append(engine::TweenScale(self, {0.0f, 0.0f, 0.0f}, 0.4f))
      .OnComplete([selfRef] {
        // Deactivating here lets the next show count as an activation and replay the notice.
        if (engine::GameObject* o = selfRef.Get()) o->SetActive(false);
      })
      .Play();
}

}  // namespace toyswap
