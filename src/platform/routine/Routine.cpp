#include "platform/routine/Routine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  // The game raises no exceptions across components; one escaping a routine is a bug.
  Log::Error("an exception escaped a routine");
  std::abort();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineRunner::RoutineRunner(const double& clock, const std::uint64_t& frame)
    : clock_(clock), frame_(frame) {}

RoutineRunner::~RoutineRunner() {
  Clear();
}

RoutineHandle RoutineRunner::Start(Routine routine, Ref<Component> owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const bool owned = owner.Handle() != 0;
  if (owned && !owner) {
    h.destroy();  // the owner is already gone: the routine never runs
    return {};
  }
  const std::uint64_t id = nextId_++;
  entries_.push_back(Entry{id, h, owner, owned, clock_, frame_, false, false});
  // Resume through the id: the first pass may start other routines, which can move the
  // entries in memory.
  Entry* e = FindEntry(id);
  Resume(*e);
  e = FindEntry(id);
  if (e && !e->stopped) Schedule(*e, clock_);
  return RoutineHandle{id};
}

void RoutineRunner::Schedule(Entry& e, double base) {
  const Routine::promise_type& p = e.handle.promise();
  e.due = p.waitsTime ? base + p.waitSeconds : base;
  e.dueFrame = frame_ + 1;
}

void RoutineRunner::Resume(Entry& e) {
  const std::uint64_t id = e.id;
  Routine::Handle h = e.handle;
  e.executing = true;
  h.resume();  // may start and stop routines: `e` may have moved
  if (Entry* again = FindEntry(id)) {
    again->executing = false;
    if (h.done()) again->stopped = true;
  }
}

void RoutineRunner::Stop(RoutineHandle handle) {
  Entry* e = FindEntry(handle.id);
  if (!e || e->stopped) return;
  e->stopped = true;
  // A routine that is not running right now is ended at once; one that stops itself (or
  // is stopped from something it called) ends when it next suspends.
  if (!e->executing) {
    const std::uint64_t id = e->id;
    e->handle.destroy();
    std::erase_if(entries_, [id](const Entry& x) { return x.id == id; });
  }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  const Entry* e = FindEntry(handle.id);
  return e && !e->stopped && (!e->owned || e->owner);
}

void RoutineRunner::Step() {
  const double now = clock_;
  // Routines started during this step are not resumed by it: only those present at its
  // start, found again by id since resuming may add or remove entries.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped) continue;
    if (e.owned && !e.owner) {
      e.stopped = true;  // its component is gone
      continue;
    }
    if (frame_ < e.dueFrame || now + 1e-9 < e.due) continue;
    const std::uint64_t id = e.id;
    // Time waits resume on the notional end of the wait, so the overshoot carries over.
    const double base = e.handle.promise().waitsTime ? e.due : now;
    Resume(e);
    Entry* after = FindEntry(id);
    if (after && !after->stopped) Schedule(*after, base);
    // Stop() from inside may have erased entries before i; recount from the found place.
    if (after) i = static_cast<std::size_t>(after - entries_.data());
  }
  std::erase_if(entries_, [](Entry& e) {
    if (!e.stopped) return false;
    e.handle.destroy();
    return true;
  });
}

void RoutineRunner::Clear() {
  for (Entry& e : entries_)
    e.handle.destroy();
  entries_.clear();
}

std::size_t RoutineRunner::LiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [](const Entry& e) { return !e.stopped && (!e.owned || e.owner); }));
}

RoutineRunner::Entry* RoutineRunner::FindEntry(std::uint64_t id) {
  if (id == 0) return nullptr;
  for (Entry& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

const RoutineRunner::Entry* RoutineRunner::FindEntry(std::uint64_t id) const {
  if (id == 0) return nullptr;
  for (const Entry& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

}  // namespace engine
