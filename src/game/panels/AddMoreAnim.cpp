#include "game/panels/AddMoreAnim.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

namespace toyswap {

void AddMoreAnim::OnActivated() {
  engine::GameObject* self = Object();
  AnimateSequence.Kill();
  AnimateSequence = engine::Sequence::Create(GetScene());
  self->SetLocalScale({0.0f, 0.0f, 0.0f});
  const engine::Ref<engine::GameObject> selfRef(self);
  // The wobble overlaps the growth, and the pause follows whichever of them ends later
  // (the wobble, at 0.55 s).
  AnimateSequence.BindTo(this)
      .Append(engine::TweenScale(self, {1.3f, 1.3f, 1.3f}, 0.3f))
      .Insert(0.15f, engine::PunchScale(self, {0.1f, 0.1f, 0.1f}, 0.4f, 10, 1.0f))
      .AppendInterval(1.0f)
      .Append(engine::TweenScale(self, {0.0f, 0.0f, 0.0f}, 0.3f))
      .AppendCallback([selfRef] {
        if (engine::GameObject* o = selfRef.Get()) o->SetActive(false);
      })
      .SetEase(engine::Ease::Linear)
      .Play();
}

}  // namespace toyswap
