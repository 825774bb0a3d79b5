#include "game/panels/PopUp.h"

#include "game/trade/TradeTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace toyswap {
namespace {

// Without a trade table in the scene the pop-up only animates.
void LockTable(bool lock) {
  if (TradeTableManager* table = TradeTableManager::Instance()) table->LockThisTable(lock);
}

// The dim's fade joined by the box's scale, each over `seconds`, after what `sequence`
// holds already. A missing piece is left out (the widget tweens need their widget).
void FadeAndScale(engine::Sequence& sequence, engine::Image* dim, float alpha,
                  engine::GameObject* box, float scale, float seconds) {
  if (dim) sequence.Append(engine::TweenFade(dim, alpha, seconds));
  if (!box) return;
  engine::Tween grow = engine::TweenScale(box, {scale, scale, scale}, seconds);
  if (dim) {
    sequence.Join(grow);
  } else {
    sequence.Append(grow);
  }
}

}  // namespace

void PopUp::OnActivated() {
  LockTable(true);
  engine::GameObject* box = PopUpContainer.Get();
  engine::Image* dim = BackgroundImage.Get();
  if (box) box->SetLocalScale({0.0f, 0.0f, 0.0f});
  if (dim) engine::TweenFade(dim, 0.0f, 0.0f);
  AnimSequence.Kill();
  AnimSequence = engine::Sequence::Create(GetScene());
  AnimSequence.BindTo(this);
  FadeAndScale(AnimSequence, dim, 0.7f, box, 1.0f, 0.5f);
  AnimSequence.Play();
}

void PopUp::CloseContainer() {
  // An opening still under way stops where it is; the closing starts from there.
  AnimSequence.Kill();
  const engine::Ref<engine::GameObject> self(Object());
  AnimSequence = engine::Sequence::Create(GetScene());
  AnimSequence.BindTo(this).AppendInterval(0.1f);
  FadeAndScale(AnimSequence, BackgroundImage.Get(), 0.0f, PopUpContainer.Get(), 0.0f, 0.5f);
  AnimSequence
      .OnComplete([self] {
        LockTable(false);
        if (engine::GameObject* o = self.Get()) o->SetActive(false);
      })
      .Play();
}

}  // namespace toyswap
