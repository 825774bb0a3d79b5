#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Action.h"

namespace engine {

// A parameterless event: listeners are added, removed and invoked in the order they were
// added. Invoke walks the listeners that were present when it began; a listener added or
// removed during an invoke takes effect from the next invoke, so a listener may safely
// remove itself, add others, or destroy the object that owns the event's caller.
class Event {
 public:
  using ListenerId = std::uint64_t;

  // Returns an id for Remove. The event keeps a copy of the action.
  ListenerId Add(Action listener);
  // Removes the listener with this id; an unknown id does nothing.
  void Remove(ListenerId id);
  void Clear();
  void Invoke();

  std::size_t Count() const { return listeners_.size(); }
  bool Empty() const { return listeners_.empty(); }

 private:
  struct Entry {
    ListenerId id;
    Action action;
  };
  std::vector<Entry> listeners_;
  std::vector<Entry> pending_;  // the walk's copy, reused between invokes
  ListenerId nextId_ = 1;
  int invokeDepth_ = 0;
};

}  // namespace engine
