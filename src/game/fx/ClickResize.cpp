#include "game/fx/ClickResize.h"

#include "game/fx/AudioManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"

namespace toyswap {

void ClickResize::OnStart() {
  StartSize = Object()->LocalScale();
  engine::Button* button = Object()->GetComponent<engine::Button>();
  if (!button) return;
  // The listener stays for the button's life; it holds only a handle to this component,
  // so a click after the component has gone does nothing.
  const engine::Ref<ClickResize> self(this);
  button->OnClick.Add([self] {
    if (ClickResize* c = self.Get()) c->Clicked();
  });
  button->OnPress.Add([self] {
    if (!self.Get()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Shot("Click");
  });
}

void ClickResize::Clicked() {
  AnimSequence.Kill();
  engine::GameObject* self = Object();
  self->SetLocalScale(StartSize);
  AnimSequence = engine::Sequence::Create(GetScene());
  AnimSequence.Append(engine::PunchScale(self, {0.2f, 0.2f, 0.2f}, 0.2f, 10, 1.0f))
      .BindTo(engine::Ref<engine::SceneEntity>(this))
      .Play();
}

}  // namespace toyswap
