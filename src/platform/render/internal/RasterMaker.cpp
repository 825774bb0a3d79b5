/*
 * Queues raster orders and has them made by helper threads or the owner's thread, with the lock
 * released during the making. A key stays in keys_ from Order until its raster is taken, while the
 * order moves from waiting_ to inHand_ (TakeOrder) and on to made_ (Finish). Await cuts that path
 * short for an order no one has begun. Helpers sleep on wake_, the owner on done_.
 */
#include "platform/render/internal/RasterMaker.h"

#include <SDL.h>

#include <algorithm>

#include "platform/system/WorkerThread.h"

namespace engine::internal {

RasterMaker::RasterMaker(int helpers, Make make)
    : helpers_(std::max(0, helpers)), make_(std::move(make)) {}

RasterMaker::~RasterMaker() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, so a helper about to sleep cannot miss the wake-up.
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_)
    t.join();
  // Only after the joins: a helper caught in make_ still adds its raster to made_.
  for (MadeRaster& m : made_) {
    if (m.surface) SDL_FreeSurface(m.surface);
  }
}

int RasterMaker::HelpersForThisMachine() {
  // One core stays the game thread's; the page without threads has no helpers at all.
  if (!WorkerThread::HasThreads()) return 0;
  // Two usable cores give 1 helper, eight give 3.
  return std::clamp(WorkerThread::UsableCores() - 1, 0, 3);
}

bool RasterMaker::Has(std::uint64_t key) const {
  const std::lock_guard lock(mutex_);
  return keys_.contains(key);
}

std::size_t RasterMaker::Pending() const {
  const std::lock_guard lock(mutex_);
  return keys_.size();
}

bool RasterMaker::Order(RasterOrder order, bool first) {
  {
    const std::lock_guard lock(mutex_);
    if (!keys_.insert(order.key).second) return false;
    if (first) {
      waiting_.push_front(std::move(order));
    } else {
      waiting_.push_back(std::move(order));
    }
    // A second order starts a second thread only if the first is still waiting; if it was taken,
    // one thread faces one order and none is added.
    if (static_cast<int>(threads_.size()) < helpers_ && threads_.size() < waiting_.size())
      threads_.emplace_back([this] { Run(); });
  }
  wake_.notify_one();
  return true;
}

RasterOrder RasterMaker::TakeOrder() {
  RasterOrder order = std::move(waiting_.front());
  waiting_.pop_front();
  // Done under the same lock as the pop, so Await cannot find the key in neither place.
  inHand_.insert(order.key);
  return order;
}

void RasterMaker::Finish(MadeRaster made) {
  {
    const std::lock_guard lock(mutex_);
    // Both moves share one lock: Await expects a key gone from inHand_ to be in made_.
    inHand_.erase(made.order.key);
    made_.push_back(std::move(made));
  }
  done_.notify_all();
}

void RasterMaker::Run() {
  // At the game thread's own priority: it often waits for what they make.
  for (;;) {
    RasterOrder order;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      order = TakeOrder();
    }
    Finish(make_(order));
  }
}

bool RasterMaker::MakeOneHere() {
  const std::optional<RasterOrder> order = Begin();
  if (!order) return false;
  Finish(make_(*order));
  return true;
}

std::optional<RasterOrder> RasterMaker::Begin() {
  const std::lock_guard lock(mutex_);
  if (waiting_.empty()) return std::nullopt;
  return TakeOrder();
}

void RasterMaker::Done(MadeRaster made) {
  Finish(std::move(made));
}

void RasterMaker::TakeMade(std::vector<MadeRaster>& out) {
  const std::lock_guard lock(mutex_);
  for (MadeRaster& m : made_) {
    // From here the same key can be ordered again.
    keys_.erase(m.order.key);
    out.push_back(std::move(m));
  }
  made_.clear();
}

std::optional<MadeRaster> RasterMaker::Await(std::uint64_t key, bool standIn) {
  std::unique_lock lock(mutex_);
  if (!keys_.contains(key)) return std::nullopt;
  const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                    [key](const RasterOrder& o) { return o.key == key; });
  if (waiting != waiting_.end()) {
    // No one has begun it: made here, now, as a raster the frame needs.
    RasterOrder order = std::move(*waiting);
    waiting_.erase(waiting);
    // The raster goes straight to the caller and skips made_, so the key is released here.
    keys_.erase(key);
    lock.unlock();
    order.standIn = order.standIn || standIn;
    return make_(order);
  }
  // A key on order but not waiting is in hand or made, so the search below finds it.
  done_.wait(lock, [&] { return !inHand_.contains(key); });
  const auto it = std::find_if(made_.begin(), made_.end(),
                               [key](const MadeRaster& m) { return m.order.key == key; });
  MadeRaster found = std::move(*it);
  made_.erase(it);
  keys_.erase(key);
  return found;
}

bool RasterMaker::AwaitAny() {
  std::unique_lock lock(mutex_);
  // Orders still in waiting_ do not count: with nothing made or in hand, this returns false
  // without sleeping.
  done_.wait(lock, [this] { return !made_.empty() || inHand_.empty(); });
  return !made_.empty();
}

void RasterMaker::FinishAll() {
  // The owner empties the queue itself, which also covers having no helpers, then waits for what
  // others hold.
  while (MakeOneHere()) {
  }
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return inHand_.empty(); });
}

}  // namespace engine::internal
