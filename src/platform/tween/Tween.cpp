/*
 * Implements the handles through which callers configure tweens and build sequences. A handle
 * holds no tween state: each call that touches a tween looks its record up in the engine first,
 * and when there is none it does nothing, so chained calls on an empty or finished tween are
 * harmless. Setters write straight into the record, while ending a tween or adding to a sequence
 * goes through the engine by index. Once a tween is placed in a sequence, its loops and delay are
 * fixed and it can't be killed on its own.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenRecord.h"

namespace engine {

using detail::kPlaced;
using detail::kSnap;
using detail::kStarted;
using detail::TweenRecord;
using detail::TweenShape;

Tween& Tween::SetEase(Ease ease) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  record->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  if (record->flags & kPlaced) return *this;
  // Only -1 passes through as a negative count; 0 or -3 becomes 1, so a tween plays at least once.
  record->loops = loops == -1 ? -1 : std::max(1, loops);
  record->loopType = type;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  // A delay can be set only before the start, since delayLeft is what remains of the wait.
  if (record->flags & (kPlaced | kStarted)) return *this;
  // The comparison is false for NaN too, so NaN and negative delays become 0.
  record->delayLeft = seconds > 0.0f ? seconds : 0.0;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  if (snapping) {
    record->flags |= kSnap;
  } else {
    // The complement is computed as an int, so it is cast back to the width of the flags.
    record->flags &= static_cast<std::uint8_t>(~kSnap);
  }
  return *this;
}

Tween& Tween::OnComplete(Action action) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  // Replaces the earlier action; a tween holds one, not a list.
  record->onComplete = std::move(action);
  return *this;
}

Tween& Tween::Play() {
  return *this;
}

void Tween::Kill(bool complete) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return;
  // A placed tween belongs to its sequence's timeline, so the sequence has to be killed instead.
  if (record->flags & kPlaced) return;
  if (complete) {
    engine->CompleteNow(index_);
  } else {
    engine->Die(index_);
  }
}

bool Tween::IsPlaying() const {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return false;
  // True for as long as the record exists, which includes a tween still waiting out its delay.
  return true;
}

float Tween::Duration() const {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return 0.0f;
  // A sequence's length is its span, which depends on what was added to it; other tweens carry a
  // fixed duration. Neither the delay nor the loop count is added in here.
  return record->shape == TweenShape::Sequence ? static_cast<float>(record->span)
                                               : record->duration;
}

Sequence Sequence::Create(Scene& scene) {
  return scene.Get<TweenEngine>().NewSequence();
}

Sequence& Sequence::Append(Tween tween) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  // The offset is given as 0.0 because only Insert takes a position from the caller.
  engine->Place(index_, tween, TweenEngine::PlaceMode::Append, 0.0);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  engine->Place(index_, tween, TweenEngine::PlaceMode::Join, 0.0);
  return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  engine->Place(index_, tween, TweenEngine::PlaceMode::Insert, at);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  engine->AddInterval(index_, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(Action callback) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  // The flag picks appending, so the time beside it is just a filler; InsertCallback passes false
  // with a real time.
  engine->AddCallback(index_, std::move(callback), true, 0.0);
  return *this;
}

Sequence& Sequence::InsertCallback(float at, Action callback) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  engine->AddCallback(index_, std::move(callback), false, at);
  return *this;
}

Sequence& Sequence::BindTo(Ref<SceneEntity> owner) {
  const auto [engine, record] = TweenEngine::Lookup(*this);
  if (!record) return *this;
  // Stores the owner's handle, not a pointer, in the record's target, replacing an earlier
  // binding.
  record->target = owner.Handle();
  return *this;
}

}  // namespace engine
