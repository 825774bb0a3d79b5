#include "platform/core/Event.h"

#include <algorithm>

namespace engine {

Event::ListenerId Event::Add(Action listener) {
  const ListenerId id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void Event::Remove(ListenerId id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Event::Clear() {
  listeners_.clear();
}

void Event::Invoke() {
  // The walk runs over a copy, so listeners may change the list (or destroy the event's
  // owner's state) while it runs. A nested invoke makes its own copy.
  std::vector<Entry> walk;
  if (invokeDepth_ == 0) {
    pending_.assign(listeners_.begin(), listeners_.end());
    walk.swap(pending_);
  } else {
    walk.assign(listeners_.begin(), listeners_.end());
  }
  ++invokeDepth_;
  for (const Entry& e : walk) {
    if (e.action) e.action();
  }
  --invokeDepth_;
  if (invokeDepth_ == 0) {
    walk.clear();
    pending_.swap(walk);  // keep the capacity for the next invoke
  }
}

}  // namespace engine
