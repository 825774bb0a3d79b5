/*
 * Polls the store once a frame and turns its failing state into a mark, a notice and timed
 * retries. A read failure is handled once at the start, and it sets the same flag that keeps the
 * automatic notice from showing. The button's way to the notice passes by that flag.
 */
#include "game/panels/SaveNotice.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"

namespace toyswap {

void SaveNotice::OnStart() {
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  if (!store || !store->ReadFailed()) return;
  if (engine::Text* words = Message.Get()) words->SetText(kUnreadableText);
  if (engine::GameObject* card = Unreadable.Get()) card->SetActive(true);
  // The card says it already; the notice is there for the mark.
  shown_ = true;
}

void SaveNotice::ShowAgain() {
  // Show does not stop a sequence that is under way, so a press during one is dropped here.
  if (sequence_.IsPlaying()) return;
  Show();
}

void SaveNotice::CloseUnreadable() {
  if (engine::GameObject* card = Unreadable.Get()) card->SetActive(false);
}

void SaveNotice::OnFrame(float dt) {
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  const bool failing = store && store->SaveFailing();
  if (engine::GameObject* mark = Mark.Get()) {
    if (mark->ActiveSelf() != failing) mark->SetActive(failing);
  }
  if (!failing) {
    // Each new spell of failures waits a full RetryEvery before its first retry.
    sinceRetry_ = 0.0f;
    return;
  }
  if (!shown_) Show();
  sinceRetry_ += dt;
  if (sinceRetry_ >= RetryEvery) {
    // The time past the mark is dropped: with frames of 0.3 s and RetryEvery at 2, the flush comes
    // at 2.1 s and the count starts again from 0.
    sinceRetry_ = 0.0f;
    store->Flush();
  }
}

void SaveNotice::Show() {
  // Set before the notice is looked up, so a missing notice is not tried again on every failing
  // frame.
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
