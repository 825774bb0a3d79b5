/*
 * Runs tweens and sequences as records in a pool, addressed by index and guarded by a generation
 * that moves on when a record dies. Building calls take a record from NewRecord, which queues it
 * in pending_; Update moves the queue into active_, advances the roots and hands dead records
 * back. A leaf reads its start value once and then writes values, while a sequence splits a time
 * step into passes over its sorted items and drives its children to times of their own. Getters,
 * setters and actions may kill tweens, so the sequence helpers return false once the root is dead
 * and their callers unwind at once. Die and Free are separate steps: Die makes handles miss, and
 * Free, started only from Update, clears the contents.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenRecord.h"

namespace engine {

using detail::kAlive;
using detail::kCompleting;
using detail::kDone;
using detail::kFreed;
using detail::kFresh;
using detail::kPlaced;
using detail::kStarted;
using detail::SequenceItem;
using detail::TweenAccess;
using detail::TweenShape;

namespace {

// Every live engine by id, so that a handle can outlive its scene and find nothing. Main
// thread only, like the scene's handle table; the list is never freed so that it outlasts
// any engine destroyed during static teardown.
struct EngineSlot {
  std::uint32_t id;
  TweenEngine* engine;
};
std::vector<EngineSlot>& Engines() {
  static auto* engines = new std::vector<EngineSlot>();
  return *engines;
}
// Starts at 1 because engine id 0 marks an empty handle.
std::uint32_t nextEngineId = 1;

// Zero means the tween has no target and also gives null, so callers test the stored handle first
// to tell "no target" from "target gone".
SceneEntity* Resolve(std::uint64_t handle) {
  return handle ? detail::ResolveHandle(handle) : nullptr;
}

void ResetRecord(detail::TweenRecord& r) {
  // Keeps the generation (already moved on by Die) and the items' capacity for reuse.
  r.flags = kFreed;
  r.access = TweenAccess::None;
  r.shape = TweenShape::Lerp;
  // A sequence needs Linear instead, which NewSequence sets after taking the record.
  r.ease = Ease::OutQuad;
  r.loopType = LoopType::Restart;
  r.axis = TweenAxis::All;
  r.loops = 1;
  r.duration = 0.0f;
  r.target = 0;
  r.time = 0.0;
  r.from = {};
  r.to = {};
  r.delayLeft = 0.0;
  r.amount = 0.0f;
  r.count = 0;
  r.span = 0.0;
  r.lastStart = 0.0;
  r.cycle = 0;
  r.items.clear();
  r.onComplete = nullptr;
  // Destroys the getter and setter with their captures now, not when the slot is next used.
  r.accessors = std::monostate{};
}

}  // namespace

// Handles carry the id and not the address, so a later engine that happens to sit at the same
// address does not answer to handles of this one.
TweenEngine::TweenEngine(Scene& /*scene*/) : id_(nextEngineId++) {
  Engines().push_back({id_, this});
}

TweenEngine::~TweenEngine() {
  // Unlisted first: whatever the records' callables do as they are destroyed, no handle
  // reaches this engine any more.
  auto& engines = Engines();
  std::erase_if(engines, [this](const EngineSlot& s) { return s.engine == this; });
}

// A linear search over the engines now alive; null for an empty handle and for an engine that is
// gone.
TweenEngine* TweenEngine::FromHandle(std::uint32_t engineId) {
  if (engineId == 0) return nullptr;
  for (const EngineSlot& s : Engines()) {
    if (s.id == engineId) return s.engine;
  }
  return nullptr;
}

// Gives both the engine and the record or neither, so a caller may test either one.
TweenEngine::Found TweenEngine::Lookup(const Tween& handle) {
  TweenEngine* engine = FromHandle(handle.engine_);
  Record* record = engine ? engine->Find(handle.index_, handle.generation_) : nullptr;
  return {record ? engine : nullptr, record};
}

// The first test rejects slots never handed out, and the second those that died or were taken over
// by a later tween. Placed tweens are still found.
TweenEngine::Record* TweenEngine::Find(std::uint32_t index, std::uint32_t generation) const {
  if (index >= used_) return nullptr;
  Record& r = At(index);
  if (r.generation != generation || !(r.flags & kAlive)) return nullptr;
  return &r;
}

// Takes a freed slot first, then the next unused one, and adds a chunk when all are full. Existing
// chunks stay where they are, so a Record reference survives game code that makes more tweens; the
// driving methods hold such references across callbacks.
std::uint32_t TweenEngine::NewRecord() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (used_ == chunks_.size() * kChunkSize) {
      chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
      // Every list of indices can hold the whole pool, so updates never grow them.
      const std::size_t capacity = chunks_.size() * kChunkSize;
      free_.reserve(capacity);
      active_.reserve(capacity);
      pending_.reserve(capacity);
    }
    index = used_++;
  }
  Record& r = At(index);
  // Overwrites all flags, so kFreed goes and a reused slot starts as neither started, placed nor
  // done.
  r.flags = kAlive;
  pending_.push_back(index);
  ++live_;
  return index;
}

Tween TweenEngine::Handle(std::uint32_t index) const {
  return Tween(id_, index, At(index).generation);
}

// Ends a record and, for a sequence, its children. Callables and item lists are left in place
// until Free, because one of them may be running further up the stack. A second call does nothing.
void TweenEngine::Die(std::uint32_t index) {
  Record& r = At(index);
  if (!(r.flags & kAlive)) return;
  r.flags &= static_cast<std::uint8_t>(~kAlive);
  // The generation skips 0 when it wraps, as 0 is what a default handle holds.
  if (++r.generation == 0) r.generation = 1;
  // live_ counts roots only; a placed tween was already taken off it by Place.
  if (!(r.flags & kPlaced)) --live_;
  if (r.shape == TweenShape::Sequence) {
    for (const SequenceItem& it : r.items) {
      if (it.child >= 0) Die(static_cast<std::uint32_t>(it.child));
    }
  }
}

// Children are reachable only through the item list, so their slots are returned before
// ResetRecord clears it. The kFreed test keeps a slot from entering free_ twice, which would give
// it to two tweens.
void TweenEngine::Free(std::uint32_t index) {
  Record& r = At(index);
  if (r.flags & kFreed) return;
  if (r.shape == TweenShape::Sequence) {
    for (const SequenceItem& it : r.items) {
      if (it.child >= 0) Free(static_cast<std::uint32_t>(it.child));
    }
  }
  ResetRecord(r);
  free_.push_back(index);
}

// Asked after each step that may run game code: on false the caller must stop walking items and
// return false in turn.
bool TweenEngine::RootAlive(std::uint32_t root) const {
  return (At(root).flags & kAlive) != 0;
}

std::size_t TweenEngine::EndingCount() const {
  // Asked once a frame by the window, so counted here rather than in every update.
  std::size_t ending = 0;
  // Both lists count, since a tween made since the last update is still in pending_.
  for (const std::vector<std::uint32_t>* list : {&active_, &pending_}) {
    for (const std::uint32_t index : *list) {
      const Record& r = At(index);
      // Negative loops mark an endless tween, which would keep the count above zero for as long as
      // it runs.
      if ((r.flags & kAlive) && !(r.flags & kPlaced) && r.loops >= 0) ++ending;
    }
  }
  return ending;
}

// Makes a leaf ready to be written: resolves its target and, unless it has started, captures the
// start value. A null entity is no failure by itself, as a tween without a target has none; the
// returned Ready tells the cases apart. A tween whose target is gone dies here with no completion
// action.
TweenEngine::Ready TweenEngine::Prepare(std::uint32_t index, std::uint32_t root,
                                        SceneEntity*& entity) {
  Record& r = At(index);
  entity = nullptr;
  if (r.target && !(entity = Resolve(r.target))) {
    Die(index);
    return Ready::Dropped;
  }
  if (r.flags & kStarted) return Ready::Go;
  detail::CaptureStart(r, entity);
  // The getter is game code: it may have ended the tween, its root or its target.
  if (!RootAlive(root)) return Ready::RootGone;
  if (!(r.flags & kAlive)) return Ready::Dropped;
  if (r.target && !(entity = Resolve(r.target))) {
    Die(index);
    return Ready::Dropped;
  }
  return Ready::Go;
}

void TweenEngine::Step(Scene& /*scene*/, float dt) {
  Update(dt);
}

void TweenEngine::Update(float dt) {
  if (updating_) return;  // a completion action stepping the scene again
  updating_ = true;
  for (const std::uint32_t index : pending_) {
    const Record& r = At(index);
    // Placed tweens are driven by their sequence; freed ones went with it.
    if (r.flags & (kPlaced | kFreed)) continue;
    // Killed before its first update; it never enters active_, so this is the place to free it.
    if (!(r.flags & kAlive)) {
      Free(index);
      continue;
    }
    active_.push_back(index);
  }
  // Tweens made by actions in the loop below land in the emptied list and wait for the next
  // update.
  pending_.clear();

  // A negative or NaN dt counts as 0. A step of 0 still reads start values and completes tweens of
  // zero duration.
  const double step = dt > 0.0f ? dt : 0.0;  // game time only moves forward
  std::size_t keep = 0;
  const std::size_t count = active_.size();
  // Walked by index, because an action that makes tweens can have NewRecord reallocate active_ in
  // the middle of the loop.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = active_[i];
    // A tween that was waiting out its delay when it was placed is its sequence's now.
    if (At(index).flags & kPlaced) continue;
    if (At(index).flags & kAlive) UpdateRoot(index, step);
    // Asked again because UpdateRoot may run game code that places the tween; it then leaves the
    // list without being freed.
    if (At(index).flags & kPlaced) continue;
    if (At(index).flags & kAlive) {
      // Survivors slide down over dropped entries and keep their order: from a, b, c with b dead,
      // the list becomes a, c and keep ends at 2.
      active_[keep++] = index;
    } else {
      Free(index);
    }
  }
  // Cutting at keep loses nothing, because entries are added to active_ only before the loop.
  active_.resize(keep);
  updating_ = false;
}

void TweenEngine::UpdateRoot(std::uint32_t index, double dt) {
  Record& r = At(index);
  // With 0.01 s of delay left and a step of 0.016, delayLeft falls to -0.006 and the tween starts
  // with the remaining 0.006. A delay that runs out exactly starts it with a step of 0.
  if (r.delayLeft > 0.0) {
    r.delayLeft -= dt;
    if (r.delayLeft > 0.0) return;
    dt = -r.delayLeft;  // the part of the frame after the delay
    r.delayLeft = 0.0;
  }
  if (r.shape == TweenShape::Sequence) {
    UpdateSequenceRoot(index, dt);
  } else {
    UpdateLeafRoot(index, dt);
  }
}

void TweenEngine::UpdateLeafRoot(std::uint32_t index, double dt) {
  SceneEntity* entity = nullptr;
  // The tween is its own root here. Any result but Go means it is already dead, and Update frees
  // it.
  if (Prepare(index, index, entity) != Ready::Go) return;
  Record& r = At(index);
  r.time += dt;
  // The end covers all loops: 0.5 s with 3 loops ends at 1.5. A zero duration completes on the
  // first update, and negative loops never pass this test.
  if (r.loops > 0 && r.time >= static_cast<double>(r.duration) * r.loops) {
    detail::WriteValue(r, entity, detail::FinalValue(r));
    // The setter may have killed the tween, in which case the completion action must not run.
    if (!(r.flags & kAlive)) return;
    // kCompleting makes CompleteNow return at once, so the action cannot set off a second
    // completion of the same tween.
    r.flags |= kDone | kCompleting;
    RunCompletion(index, index);
    Die(index);
    return;
  }
  detail::WriteValue(r, entity, detail::ValueAt(r, r.time, false));
}

// Returns whether the root survived the action, so that a sequence knows whether to go on with its
// other items.
bool TweenEngine::RunCompletion(std::uint32_t index, std::uint32_t root) {
  Record& r = At(index);
  if (r.onComplete) {
    // Run from a local, so that the action may replace itself (OnComplete) safely; it is
    // put back for the next pass unless it was replaced.
    Action action = std::move(r.onComplete);
    r.onComplete = nullptr;
    action();
    // A record freed meanwhile stays empty, so the old action does not pass to the slot's next
    // user.
    if (!r.onComplete && !(r.flags & kFreed)) r.onComplete = std::move(action);
  }
  return RootAlive(root);
}

// The callback stays in its item, ready to run again in the next cycle.
bool TweenEngine::RunAction(std::uint32_t root, const Action& action) {
  if (action) action();
  return RootAlive(root);
}

// Fixes the item order on first use. RunItems relies on ascending starts to stop early, and the
// unique order number settles ties, which std::sort alone would not keep. kStarted bars further
// building, and kFresh makes the first pass take in time 0.
void TweenEngine::LockSequence(Record& seq) {
  std::sort(seq.items.begin(), seq.items.end(), [](const SequenceItem& a, const SequenceItem& b) {
    return a.start != b.start ? a.start < b.start : a.order < b.order;
  });
  seq.cycle = 0;
  seq.time = 0.0;
  seq.flags |= kStarted | kFresh;
}

void TweenEngine::UpdateSequenceRoot(std::uint32_t index, double dt) {
  Record& s = At(index);
  // A sequence writes nothing itself; its target is just the owner whose end also ends the
  // sequence, without the completion action.
  if (s.target && !detail::ResolveHandle(s.target)) {
    Die(index);
    return;
  }
  if (!(s.flags & kStarted)) LockSequence(s);
  // False means the root has died during the move, so neither completion nor a second Die is due.
  if (!MoveSequence(index, index, dt)) return;
  if (s.flags & kDone) {
    s.flags |= kCompleting;
    RunCompletion(index, index);
    Die(index);
  }
}

// Moves the clock by delta, split at cycle ends so that each RunPass stays inside one cycle. With
// a span of 1, 2 loops and time 0.9, a delta of 0.3 runs 0.9 to 1.0, then 0 to 0.2 of cycle 1.
// s.time is time elapsed in the cycle even on the way back of a yoyo; RunPass does the mirroring.
// Returns false once the root is dead.
bool TweenEngine::MoveSequence(std::uint32_t seq, std::uint32_t root, double delta) {
  Record& s = At(seq);
  const double cycle = s.span;
  const std::int64_t loops = s.loops;
  const bool restart = s.loopType == LoopType::Restart;

  if (!(cycle > 0.0)) {
    // Every pass is the single instant 0: a forward move runs all that are left (one per
    // update when it loops forever).
    if (delta < 0.0 || (s.flags & kDone)) return true;
    // With 3 loops and none played, all three passes run in this one call.
    const std::int64_t passes = loops < 0 ? 1 : loops - s.cycle;
    for (std::int64_t p = 0; p < passes; ++p) {
      s.flags &= static_cast<std::uint8_t>(~kFresh);
      if (!RunItems(seq, root, 0.0, 0.0, true)) return false;
      if (loops > 0 && s.cycle + 1 >= loops) {
        s.flags |= kDone;
        return true;
      }
      ++s.cycle;
      if (restart && !Rewind(seq, root)) return false;
    }
    return true;
  }

  if (delta >= 0.0) {
    if (s.flags & kDone) return true;
    double remaining = delta;
    // With a span of 1, a remaining time of 100.5 becomes 0.5 + 2 = 2.5. The pair added back means
    // full cycles are still played, so children reach their ends and callbacks run.
    if (loops < 0 && remaining > 64.0 * cycle) {
      // A frame that spans many cycles of an endless sequence: skip whole pairs of cycles,
      // which keeps the direction of a yoyo.
      remaining = std::fmod(remaining, 2.0 * cycle) + 2.0 * cycle;
    }
    for (;;) {
      const double room = cycle - s.time;
      // Read before RunPass, which clears kFresh.
      const bool inclusive = (s.flags & kFresh) != 0;
      if (remaining >= room) {
        if (!RunPass(seq, root, s.time, cycle, inclusive)) return false;
        remaining -= room;
        // In the last cycle the clock rests at its end, and whatever is left of the step is
        // dropped.
        if (loops > 0 && s.cycle + 1 >= loops) {
          s.time = cycle;
          s.flags |= kDone;
          return true;
        }
        ++s.cycle;
        s.time = 0.0;
        // Only Restart needs time 0 again. A yoyo turns where it stands, and items at the turning
        // point already ran in the pass that reached it.
        if (restart) {
          if (!Rewind(seq, root)) return false;
          s.flags |= kFresh;
        }
        // The step ended exactly on the cycle's end. A restarted sequence keeps kFresh, so its
        // items at time 0 run on the next move.
        if (remaining <= 0.0) return true;
      } else {
        const double to = s.time + remaining;
        if (!RunPass(seq, root, s.time, to, inclusive)) return false;
        s.time = to;
        return true;
      }
    }
  }

  // Backward: only a sequence placed in a yoyo sequence is driven this way.
  s.flags &= static_cast<std::uint8_t>(~kDone);
  // Mirrors the forward split. With a span of 1, cycle 1 and time 0.2, a delta of -0.5 runs 0.2
  // down to 0, steps back to cycle 0 at time 1 and runs down to 0.7.
  double remaining = -delta;
  for (;;) {
    const double room = s.time;
    if (remaining >= room && s.cycle > 0) {
      if (!RunPass(seq, root, s.time, 0.0, false)) return false;
      remaining -= room;
      --s.cycle;
      s.time = cycle;
      // Entering the previous restart cycle from its end: its tweens stood at their ends.
      if (restart && !FastForward(seq, root)) return false;
      if (remaining <= 0.0) return true;
    } else {
      // Nothing lies before the first cycle, so the clock stops at 0 and the excess is dropped.
      const double to = std::max(0.0, s.time - remaining);
      if (!RunPass(seq, root, s.time, to, false)) return false;
      s.time = to;
      return true;
    }
  }
}

// Turns elapsed time into a place on the timeline. In an odd yoyo cycle with a span of 2, elapsed
// 0.5 to 0.8 becomes 1.5 to 1.2, and RunItems goes backward because the end is smaller. The span
// must be above 0, which MoveSequence checks first.
bool TweenEngine::RunPass(std::uint32_t seq, std::uint32_t root, double rawFrom, double rawTo,
                          bool inclusive) {
  Record& s = At(seq);
  s.flags &= static_cast<std::uint8_t>(~kFresh);
  const double cycle = s.span;
  const bool backward = s.loopType == LoopType::Yoyo && (s.cycle % 2 == 1);
  double from = backward ? cycle - rawFrom : rawFrom;
  double to = backward ? cycle - rawTo : rawTo;
  if (s.ease != Ease::Linear) {
    // The sequence's ease warps its clock before the children see it.
    const auto warp = [&](double t) {
      const float u = static_cast<float>(t / cycle);
      // Clamped because Back and Elastic leave the range 0 to 1. Where such a curve swings back,
      // even a forward cycle gives RunItems a smaller end than start, and items run in reverse.
      return std::clamp(cycle * static_cast<double>(EvaluateEase(s.ease, u)), 0.0, cycle);
    };
    from = warp(from);
    to = warp(to);
  }
  return RunItems(seq, root, from, to, inclusive);
}

// Runs what lies between two points of the timeline, in start order going forward and in reverse
// going back. Each child gets a time counted from its own start and clamped to its span.
bool TweenEngine::RunItems(std::uint32_t seq, std::uint32_t root, double from, double to,
                           bool inclusive) {
  // The items never change once the sequence has started, and records are freed only
  // between updates, so the list may be walked while callbacks run.
  const std::vector<SequenceItem>& items = At(seq).items;
  if (to >= from) {
    for (const SequenceItem& it : items) {
      // The items are sorted by start, so none after this one can be due.
      if (it.start > to) break;
      const double end = it.start + it.span;
      // An item that ended exactly at `from` was finished by the pass that arrived there: one
      // spanning 0 to 1 is skipped when moving 1.0 to 1.2. An inclusive pass has no such
      // predecessor, so a callback at 0 runs.
      if (inclusive ? end < from : end <= from) continue;
      if (it.child < 0) {
        if (!RunAction(root, it.callback)) return false;
      } else if (!DriveChild(static_cast<std::uint32_t>(it.child), root,
                             std::clamp(to - it.start, 0.0, it.span), true)) {
        return false;
      }
    }
    return true;
  }
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // Going back, the far end counts and the near one does not: a callback at 0.5 runs in the pass
    // 0.6 to 0.5 and is skipped in 0.5 to 0.4.
    if (it->start >= from) continue;
    if (it->start + it->span < to) continue;
    if (it->child < 0) {
      if (!RunAction(root, it->callback)) return false;
    } else if (!DriveChild(static_cast<std::uint32_t>(it->child), root,
                           std::clamp(to - it->start, 0.0, it->span), false)) {
      return false;
    }
  }
  return true;
}

// Brings a child to `time` seconds after its own start. False means the root has died; a child
// that has dropped out returns true, so that its siblings go on.
bool TweenEngine::DriveChild(std::uint32_t child, std::uint32_t root, double time, bool forward) {
  Record& c = At(child);
  if (!(c.flags & kAlive)) return true;  // dropped out: its target is gone
  if (c.shape == TweenShape::Sequence) {
    if (c.target && !Resolve(c.target)) {
      Die(child);
      return true;
    }
    if (!(c.flags & kStarted)) LockSequence(c);
    const bool wasDone = (c.flags & kDone) != 0;
    // A nested sequence is moved by the difference from its total elapsed time. With a span of 2,
    // cycle 1 and time 0.5 it stands at 2.5, so a request for 3 moves it by 0.5.
    const double now = static_cast<double>(c.cycle) * c.span + c.time;
    if (!MoveSequence(child, root, time - now)) return false;
    // Only the step into kDone runs the action; a sequence that was already done stays quiet.
    if (!wasDone && (c.flags & kDone)) return RunCompletion(child, root);
    return true;
  }
  SceneEntity* entity = nullptr;
  switch (Prepare(child, root, entity)) {
    case Ready::Go:
      break;
    case Ready::Dropped:
      return true;
    case Ready::RootGone:
      return false;
  }
  const double span = static_cast<double>(c.duration) * c.loops;
  if (forward && time >= span) {
    detail::WriteValue(c, entity, detail::FinalValue(c));
    if (!RootAlive(root)) return false;
    // The final value may be written again, but the action runs once until kDone is cleared.
    if (c.flags & kDone) return true;
    c.flags |= kDone;
    return RunCompletion(child, root);
  }
  detail::WriteValue(c, entity, detail::ValueAt(c, time, !forward));
  // Going back below the end lets the next forward pass complete the tween again. One of zero
  // length can never be below its end, hence the second test.
  if (!forward && (time < span || !(span > 0.0))) c.flags &= static_cast<std::uint8_t>(~kDone);
  return RootAlive(root);
}

// Returns all children to their captured starts for the next Restart cycle, running no callbacks
// or completion actions.
bool TweenEngine::Rewind(std::uint32_t seq, std::uint32_t root) {
  // Later items first, so that where several tweens share a value the earliest one's start
  // is what stays.
  const std::vector<SequenceItem>& items = At(seq).items;
  // If one tween moves x from 0 to 1 and a later one from 1 to 3, the later writes 1 first and the
  // earlier then leaves 0.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->child < 0) continue;
    const auto index = static_cast<std::uint32_t>(it->child);
    Record& c = At(index);
    if (!(c.flags & kAlive)) continue;
    if (c.shape == TweenShape::Sequence) {
      if (!Rewind(index, root)) return false;
      c.cycle = 0;
      c.time = 0.0;
      // kFresh makes the nested sequence take in its items at time 0 again.
      c.flags = static_cast<std::uint8_t>((c.flags & ~kDone) | kFresh);
      continue;
    }
    // A tween that never started has captured no start value and changed nothing.
    if (!(c.flags & kStarted)) continue;
    SceneEntity* entity = Resolve(c.target);
    if (c.target && !entity) {
      Die(index);
      continue;
    }
    detail::WriteValue(c, entity, detail::ValueAt(c, 0.0, true));
    c.flags &= static_cast<std::uint8_t>(~kDone);
    if (!RootAlive(root)) return false;
  }
  return true;
}

// The counterpart of Rewind for going backward into an earlier cycle: children are put at their
// ends in start order, so the last writer of a shared value wins. Completion actions and callbacks
// do not run.
bool TweenEngine::FastForward(std::uint32_t seq, std::uint32_t root) {
  const std::vector<SequenceItem>& items = At(seq).items;
  for (const SequenceItem& it : items) {
    if (it.child < 0) continue;
    const auto index = static_cast<std::uint32_t>(it.child);
    Record& c = At(index);
    if (!(c.flags & kAlive)) continue;
    if (c.shape == TweenShape::Sequence) {
      if (!(c.flags & kStarted)) LockSequence(c);
      if (!FastForward(index, root)) return false;
      // The clock a nested sequence has after finishing: the last cycle, at its end. DriveChild
      // measures its backward moves from there.
      c.cycle = c.loops > 0 ? c.loops - 1 : 0;
      c.time = c.span;
      c.flags |= kDone;
      continue;
    }
    SceneEntity* entity = nullptr;
    // May capture a start value here, for a child the clock has not reached before.
    const Ready ready = Prepare(index, root, entity);
    if (ready == Ready::RootGone) return false;
    if (ready == Ready::Dropped) continue;
    detail::WriteValue(c, entity, detail::FinalValue(c));
    c.flags |= kDone;
    if (!RootAlive(root)) return false;
  }
  return true;
}

// Jumps to the end and completes, whether or not an update is running. The record is left dead and
// not freed, because its index still sits in pending_ or active_, where Update collects it.
void TweenEngine::CompleteNow(std::uint32_t index) {
  Record& r = At(index);
  if (!(r.flags & kAlive) || (r.flags & kCompleting)) return;
  if (r.loops < 0) {
    Die(index);  // an endless tween has no end to jump to
    return;
  }
  // Set before any game code runs, so that a setter or action asking for completion again is
  // turned away by the test above.
  r.flags |= kCompleting;
  if (r.shape == TweenShape::Sequence) {
    if (!(r.flags & kStarted)) LockSequence(r);
    if (!CompleteChildren(index, index)) return;
  } else {
    SceneEntity* entity = nullptr;
    // Any other result means the tween is already dead, so there is nothing left to complete.
    if (Prepare(index, index, entity) != Ready::Go) return;
    detail::WriteValue(r, entity, detail::FinalValue(r));
    if (!(r.flags & kAlive)) return;
  }
  if (!(r.flags & kDone)) {
    r.flags |= kDone;
    if (!RunCompletion(index, index)) return;
  }
  Die(index);
}

// Puts children where the whole sequence would leave them and runs the completion actions still
// due. Nested sequences are handled the same way, each by its own loop settings.
bool TweenEngine::CompleteChildren(std::uint32_t seq, std::uint32_t root) {
  Record& s = At(seq);
  // A yoyo with an even number of cycles ends on its way back, where every tween is at
  // its start.
  const bool forward = !(s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0);
  const auto finish = [&](const SequenceItem& it) {
    if (it.child < 0) return true;  // callbacks on the timeline do not run
    const auto index = static_cast<std::uint32_t>(it.child);
    Record& c = At(index);
    if (!(c.flags & kAlive)) return true;
    if (c.shape == TweenShape::Sequence) {
      if (!(c.flags & kStarted)) LockSequence(c);
      if (!CompleteChildren(index, root)) return false;
      c.cycle = c.loops > 0 ? c.loops - 1 : 0;
      c.time = c.span;
    } else {
      SceneEntity* entity = nullptr;
      const Ready ready = Prepare(index, root, entity);
      if (ready == Ready::RootGone) return false;
      if (ready == Ready::Dropped) return true;
      detail::WriteValue(c, entity,
                         forward ? detail::FinalValue(c) : detail::ValueAt(c, 0.0, true));
      if (!RootAlive(root)) return false;
    }
    // A child that already completed in this pass has run its action and is not asked again.
    if (c.flags & kDone) return true;
    c.flags |= kDone;
    return RunCompletion(index, root);
  };
  const std::vector<SequenceItem>& items = s.items;
  if (forward) {
    for (const SequenceItem& it : items) {
      if (!finish(it)) return false;
    }
  } else {
    // In reverse, so that where tweens share a value the earliest one's start is what stays.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (!finish(*it)) return false;
    }
  }
  return true;
}

// Building.

std::uint32_t TweenEngine::MakeLeaf(detail::TweenAccess access, detail::TweenShape shape,
                                    TweenAxis axis, std::uint64_t target, Vec3 to, float duration) {
  const std::uint32_t index = NewRecord();
  Record& r = At(index);
  r.access = access;
  r.shape = shape;
  r.axis = axis;
  r.target = target;
  // A tween of one axis keeps its end value in x, whichever axis it drives: for Y, {3, 7, 0} is
  // stored as {7, 0, 0}.
  r.to = axis == TweenAxis::All ? to : Vec3{detail::AxisValue(to, axis), 0.0f, 0.0f};
  r.duration = duration > 0.0f ? duration : 0.0f;  // also turns NaN into an instant
  return index;
}

void TweenEngine::SetPunch(std::uint32_t index, int vibrato, float elasticity) {
  Record& r = At(index);
  // N = max(2, int(vibrato * duration)), the product taken in float as the tuning was.
  const float product = static_cast<float>(vibrato) * r.duration;
  int segments = 2;
  // The limit is tested before the cast, since converting a float beyond int's range is undefined.
  // A NaN product fails the test above and leaves 2.
  if (product >= 2.0f) segments = product > 4096.0f ? 4096 : static_cast<int>(product);
  r.count = segments;
  r.amount = std::clamp(elasticity, 0.0f, 1.0f);
  // std::clamp lets NaN through, so it is caught separately.
  if (std::isnan(r.amount)) r.amount = 0.0f;
}

// The span starts at 0, so a sequence that is never given anything takes the zero-length path of
// MoveSequence and completes on its first update.
Sequence TweenEngine::NewSequence() {
  const std::uint32_t index = NewRecord();
  Record& r = At(index);
  r.shape = TweenShape::Sequence;
  r.ease = Ease::Linear;
  return Sequence(id_, index, r.generation);
}

namespace {
// Called before MakeLeaf, so that a refused tween takes no slot.
bool Usable(const auto& get, const auto& set) {
  if (get && set) return true;
  Log::Warning("tween: a value tween needs both a getter and a setter; none made");
  return false;
}
}  // namespace

Tween TweenEngine::TweenFloat(Ref<SceneEntity> target, FloatGetter get, FloatSetter set, float to,
                              float duration) {
  if (!Usable(get, set)) return {};
  const std::uint32_t index = MakeLeaf(TweenAccess::Float, TweenShape::Lerp, TweenAxis::All,
                                       target.Handle(), {to, 0.0f, 0.0f}, duration);
  // The accessor pair has to match the TweenAccess passed to MakeLeaf; each builder sets the two
  // together.
  At(index).accessors = detail::FloatAccess{std::move(get), std::move(set)};
  return Handle(index);
}

Tween TweenEngine::TweenVec2(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, Vec2 to,
                             float duration) {
  if (!Usable(get, set)) return {};
  const std::uint32_t index = MakeLeaf(TweenAccess::Vec2, TweenShape::Lerp, TweenAxis::All,
                                       target.Handle(), {to.x, to.y, 0.0f}, duration);
  At(index).accessors = detail::Vec2Access{std::move(get), std::move(set)};
  return Handle(index);
}

Tween TweenEngine::TweenVec2Axis(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set,
                                 TweenAxis axis, float to, float duration) {
  if (!Usable(get, set)) return {};
  // Anything but Y, All included, is treated as X.
  if (axis != TweenAxis::Y) axis = TweenAxis::X;
  // The value is given in both coordinates, so MakeLeaf finds it whichever axis it picks.
  const std::uint32_t index = MakeLeaf(TweenAccess::Vec2, TweenShape::Lerp, axis, target.Handle(),
                                       {to, to, 0.0f}, duration);
  At(index).accessors = detail::Vec2Access{std::move(get), std::move(set)};
  return Handle(index);
}

Tween TweenEngine::TweenColorAlpha(Ref<SceneEntity> target, ColorGetter get, ColorSetter set,
                                   float toAlpha, float duration) {
  if (!Usable(get, set)) return {};
  const std::uint32_t index = MakeLeaf(TweenAccess::ColorAlpha, TweenShape::Lerp, TweenAxis::All,
                                       target.Handle(), {toAlpha, 0.0f, 0.0f}, duration);
  At(index).accessors = detail::ColorAccess{std::move(get), std::move(set)};
  return Handle(index);
}

Tween TweenEngine::PunchVec2(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, Vec2 punch,
                             float duration, int vibrato, float elasticity) {
  if (!Usable(get, set)) return {};
  const std::uint32_t index = MakeLeaf(TweenAccess::Vec2, TweenShape::Punch, TweenAxis::All,
                                       target.Handle(), {punch.x, punch.y, 0.0f}, duration);
  At(index).accessors = detail::Vec2Access{std::move(get), std::move(set)};
  SetPunch(index, vibrato, elasticity);
  return Handle(index);
}

namespace {
TweenAccess AccessOf(TransformChannel channel) {
  switch (channel) {
    case TransformChannel::Position:
      return TweenAccess::Position;
    case TransformChannel::LocalPosition:
      return TweenAccess::LocalPosition;
    case TransformChannel::LocalScale:
      return TweenAccess::LocalScale;
    case TransformChannel::LocalEuler:
      return TweenAccess::LocalEuler;
  }
  return TweenAccess::LocalPosition;
}
// Null is allowed, but any other pointer must still lead to an object, if only one marked as
// destroyed.
bool Alive(const GameObject* object) {
  return object && !object->IsDestroyed();
}
}  // namespace

Tween TweenEngine::TweenTransform(GameObject* object, TransformChannel channel, TweenAxis axis,
                                  Vec3 to, float duration) {
  if (!Alive(object)) return {};
  // The record keeps the object's handle and no pointer, which is how Prepare later notices that
  // the object is gone.
  return Handle(
      MakeLeaf(AccessOf(channel), TweenShape::Lerp, axis, object->Handle(), to, duration));
}

Tween TweenEngine::RotateTransform(GameObject* object, Vec3 euler, float duration,
                                   RotateMode mode) {
  if (!Alive(object)) return {};
  // FastBeyond360 is a plain interpolation of the angles, so only Fast needs a shape of its own.
  const TweenShape shape = mode == RotateMode::Fast ? TweenShape::RotateShortWay : TweenShape::Lerp;
  return Handle(
      MakeLeaf(TweenAccess::LocalEuler, shape, TweenAxis::All, object->Handle(), euler, duration));
}

Tween TweenEngine::PunchTransform(GameObject* object, TransformChannel channel, Vec3 punch,
                                  float duration, int vibrato, float elasticity) {
  if (!Alive(object)) return {};
  const std::uint32_t index = MakeLeaf(AccessOf(channel), TweenShape::Punch, TweenAxis::All,
                                       object->Handle(), punch, duration);
  SetPunch(index, vibrato, elasticity);
  return Handle(index);
}

Tween TweenEngine::JumpTransform(GameObject* object, TransformChannel channel, Vec3 end,
                                 float power, int jumps, float duration) {
  if (!Alive(object)) return {};
  // A jump works on positions only; scale and Euler channels fall back to the local position.
  if (channel != TransformChannel::Position) channel = TransformChannel::LocalPosition;
  const std::uint32_t index = MakeLeaf(AccessOf(channel), TweenShape::Jump, TweenAxis::All,
                                       object->Handle(), end, duration);
  Record& r = At(index);
  r.amount = power;
  r.count = std::clamp(jumps, 1, 4096);
  return Handle(index);
}

// Sequences.

void TweenEngine::Place(std::uint32_t seq, const Tween& tween, PlaceMode mode, double at) {
  // All checks come before the first change, so a refused tween simply goes on as a root of its
  // own.
  Record& s = At(seq);
  if (s.flags & (kStarted | kPlaced)) {
    Log::Warning("tween: a sequence that has started or been placed can no longer change");
    return;
  }
  // Index and generation could match a record here by chance if the handle came from another
  // engine, so the engine id is compared first.
  Record* c = tween.engine_ == id_ ? Find(tween.index_, tween.generation_) : nullptr;
  // A sequence placed in itself would send Free into endless recursion. Longer rings cannot form,
  // because a placed sequence takes no more items.
  if (!c || tween.index_ == seq || (c->flags & (kStarted | kPlaced))) {
    Log::Warning("tween: only a fresh tween of the same scene can be placed in a sequence");
    return;
  }
  // An endless item would have no length to lay out, so it plays once.
  if (c->loops < 0) c->loops = 1;
  c->delayLeft = 0.0;
  const double length =
      c->shape == TweenShape::Sequence ? c->span : static_cast<double>(c->duration);
  const double span = length * c->loops;
  // Append a 0.5 s tween to an empty sequence and it starts at 0; Join one of 0.8 s and it starts
  // at 0 too, raising the span to 0.8, where the next Append starts. A negative or NaN insert time
  // becomes 0.
  double start = s.span;
  if (mode == PlaceMode::Join) start = s.lastStart;
  if (mode == PlaceMode::Insert) start = at > 0.0 ? at : 0.0;
  s.items.push_back({start,
                     span,
                     static_cast<std::int32_t>(tween.index_),
                     static_cast<std::uint32_t>(s.items.size()),
                     {}});
  s.lastStart = start;
  s.span = std::max(s.span, start + span);
  c->flags |= kPlaced;
  // The child no longer counts as a root; Die skips its own decrement for placed tweens.
  --live_;
}

void TweenEngine::AddCallback(std::uint32_t seq, Action callback, bool append, double at) {
  Record& s = At(seq);
  if (s.flags & (kStarted | kPlaced)) {
    Log::Warning("tween: a sequence that has started or been placed can no longer change");
    return;
  }
  const double start = append ? s.span : (at > 0.0 ? at : 0.0);
  // Child -1 marks a callback, an item of no length.
  s.items.push_back(
      {start, 0.0, -1, static_cast<std::uint32_t>(s.items.size()), std::move(callback)});
  // A following Join starts together with this callback.
  s.lastStart = start;
  s.span = std::max(s.span, start);
}

void TweenEngine::AddInterval(std::uint32_t seq, double seconds) {
  Record& s = At(seq);
  if (s.flags & (kStarted | kPlaced)) {
    Log::Warning("tween: a sequence that has started or been placed can no longer change");
    return;
  }
  // An interval makes no item and just moves the end. With a span of 1, an interval of 0.5 leaves
  // lastStart at 1, where a Join begins, and the span at 1.5.
  s.lastStart = s.span;
  if (seconds > 0.0) s.span += seconds;
}

// The generic tweens on the target's own engine.

namespace {
// Finds the engine of the scene the target lives in. Null when the target is gone, is neither a
// game object nor a component, or is a component without an object; the functions below then
// return an empty Tween and drop the getter and setter uncalled.
TweenEngine* EngineFor(const Ref<SceneEntity>& target) {
  SceneEntity* entity = target.Get();
  if (!entity) return nullptr;
  if (auto* object = dynamic_cast<GameObject*>(entity)) {
    return &object->GetScene().Get<TweenEngine>();
  }
  if (auto* component = dynamic_cast<Component*>(entity); component && component->Object()) {
    return &component->GetScene().Get<TweenEngine>();
  }
  return nullptr;
}
}  // namespace

Tween TweenFloat(Ref<SceneEntity> target, FloatGetter get, FloatSetter set, float to,
                 float duration) {
  TweenEngine* tweens = EngineFor(target);
  return tweens ? tweens->TweenFloat(target, std::move(get), std::move(set), to, duration)
                : Tween{};
}

Tween TweenVec2(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, Vec2 to, float duration) {
  TweenEngine* tweens = EngineFor(target);
  return tweens ? tweens->TweenVec2(target, std::move(get), std::move(set), to, duration) : Tween{};
}

Tween TweenVec2X(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, float to,
                 float duration) {
  TweenEngine* tweens = EngineFor(target);
  return tweens ? tweens->TweenVec2Axis(target, std::move(get), std::move(set), TweenAxis::X, to,
                                        duration)
                : Tween{};
}

Tween TweenVec2Y(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, float to,
                 float duration) {
  TweenEngine* tweens = EngineFor(target);
  return tweens ? tweens->TweenVec2Axis(target, std::move(get), std::move(set), TweenAxis::Y, to,
                                        duration)
                : Tween{};
}

Tween TweenColorAlpha(Ref<SceneEntity> target, ColorGetter get, ColorSetter set, float toAlpha,
                      float duration) {
  TweenEngine* tweens = EngineFor(target);
  return tweens ? tweens->TweenColorAlpha(target, std::move(get), std::move(set), toAlpha, duration)
                : Tween{};
}

Tween PunchVec2(Ref<SceneEntity> target, Vec2Getter get, Vec2Setter set, Vec2 punch, float duration,
                int vibrato, float elasticity) {
  TweenEngine* tweens = EngineFor(target);
  return tweens ? tweens->PunchVec2(target, std::move(get), std::move(set), punch, duration,
                                    vibrato, elasticity)
                : Tween{};
}

}  // namespace engine
