/*
 * Polls the store each frame and, while saving fails, retries the flush at intervals; the notice
 * appears only at the first failure, since nothing here clears shown_.
 */
#include "game/panels/SaveNotice.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TransformTweens.h"

namespace toyswap {

void SaveNotice::OnFrame(float dt) {
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  if (!store || !store->SaveFailing()) {
    // A frame without failure restarts the wait, so a new failure gets a full RetryEvery before
    // its first retry.
    sinceRetry_ = 0.0f;
    return;
  }
  if (!shown_) Show();
  sinceRetry_ += dt;
  if (sinceRetry_ >= RetryEvery) {
    sinceRetry_ = 0.0f;
    store->Flush();
  }
}

void SaveNotice::Show() {
  // Set before the check below, so a missing notice is not looked for again each frame.
  shown_ = true;
  engine::GameObject* notice = Notice.Get();
  if (!notice) return;
  notice->SetLocalScale({0.0f, 0.0f, 0.0f});
  notice->SetActive(true);
  const engine::Ref<engine::GameObject> ref(notice);
  sequence_ = engine::Sequence::Create(GetScene());
  sequence_.BindTo(this)
      .Append(engine::TweenScale(notice, {1.0f, 1.0f, 1.0f}, 0.3f))
      .AppendInterval(ShowFor)
      .Append(engine::TweenScale(notice, {0.0f, 0.0f, 0.0f}, 0.3f))
      .OnComplete([ref] {
        if (engine::GameObject* o = ref.Get()) o->SetActive(false);
      })
      .Play();
}

}  // namespace toyswap
