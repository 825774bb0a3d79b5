/*
 * Builds one sequence in which the growth, the spin and the fade of the collected sprites share
 * the same time span, and whose completion destroys the object.
 */
#include "game/fx/EffectBurst.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

namespace toyswap {

void EffectBurst::OnStart() {
  engine::GameObject* self = Object();
  const engine::Ref<engine::GameObject> ref(self);
  engine::Sequence seq = engine::Sequence::Create(GetScene());
  // The target is relative: an object placed at scale 0.5 with GrowTo 1.6 ends at 0.8.
  seq.Append(engine::TweenScale(self, self->LocalScale() * GrowTo, Duration));
  seq.Join(engine::TweenLocalRotate(self, self->LocalEuler() + engine::Vec3{0, 0, SpinDegrees},
                                    Duration, engine::RotateMode::FastBeyond360));
  std::vector<engine::SpriteRenderer*> sprites;
  self->GetComponentsInChildren(sprites);
  // Joined, not appended, so the total stays Duration however many sprites there are. Sprites
  // added later do not fade.
  for (engine::SpriteRenderer* sprite : sprites) {
    seq.Join(engine::TweenColorAlpha(
        engine::Ref<engine::SceneEntity>(sprite), [sprite] { return sprite->GetColor(); },
        [sprite](engine::Color c) { sprite->SetColor(c); }, 0.0f, Duration));
  }
  // The callback holds a handle, so it does nothing if the object has already gone.
  seq.BindTo(engine::Ref<engine::SceneEntity>(self)).OnComplete([ref] {
    if (engine::GameObject* o = ref.Get()) o->GetScene().Destroy(o);
  });
}

}  // namespace toyswap
