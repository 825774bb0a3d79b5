#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/core/Action.h"

namespace engine {

// Work that other threads hand to the game's thread. Any thread may Post; the frame loop
// runs what was posted at the start of the next frame, in posting order. The queue must
// outlive every thread that posts to it: whoever starts a worker joins it before the
// scene (which owns the queue) goes away.
class MainThreadQueue {
 public:
  void Post(Action action);
  // Runs every action posted before the call began; actions posted while it runs wait
  // for the next drain. Returns how many ran. Main thread only.
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Action> posted_;
  std::vector<Action> running_;  // reused so a drain does not allocate
};

}  // namespace engine
