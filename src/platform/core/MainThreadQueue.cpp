/*
 * Collects actions under a mutex and runs them in batches outside it, by swapping two vectors, so
 * an action may itself call Post without a deadlock.
 */
#include "platform/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(Action action) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return 0;
    running_.swap(posted_);
  }
  for (Action& a : running_)
    RunIfSet(a);
  const std::size_t n = running_.size();
  running_.clear();
  return n;
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

}  // namespace engine
