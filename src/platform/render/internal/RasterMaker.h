#pragma once

// Private to src/platform/render: the queue of rasters made ahead of need, worked by the
// game's thread a few milliseconds a frame and, where the platform has threads, by helper
// threads meanwhile.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/render/Sprite.h"

struct SDL_Surface;

namespace engine::internal {

// One raster to make: a sprite at a width, under the renderer's key for the two. With
// `standIn`, a large picture the cache does not hold may be made at half the width first
// (the renderer then orders the full one).
struct RasterOrder {
  std::uint64_t key = 0;
  SpriteHandle sprite;
  int width = 0;
  bool standIn = false;
};

// A raster made: its surface (null when the rasteriser refused; the taker frees it),
// whether every pixel is covered, and where it came from and how long it took.
struct MadeRaster {
  RasterOrder order;
  SDL_Surface* surface = nullptr;
  bool opaque = false;
  bool read = false;     // read back from the raster cache rather than rasterised
  bool standIn = false;  // made smaller than the order's width, to be drawn stretched
  double seconds = 0.0;
};

// Orders are made in the order given, each once: by the helper threads as soon as one is
// free, and by the owner's thread when it takes one (Begin) or calls Await or FinishAll. What
// is made waits for the owner to take it (TakeMade, Await). `make` must be safe to run
// on several threads at once. Every member is called from the owner's thread only; the
// destructor drops the orders not begun, joins the helpers and frees what was not taken.
class RasterMaker {
 public:
  using Make = std::function<MadeRaster(const RasterOrder&)>;

  // `helpers` threads (0: the owner's thread makes everything); they start with the first
  // order.
  RasterMaker(int helpers, Make make);
  ~RasterMaker();
  RasterMaker(const RasterMaker&) = delete;
  RasterMaker& operator=(const RasterMaker&) = delete;

  // The helper threads worth having here: one fewer than the cores this process may run on
  // (the game's thread is the other), at most three; none in a build without threads.
  static int HelpersForThisMachine();

  // Queued, being made, or made and not yet taken.
  bool Has(std::uint64_t key) const;
  std::size_t Pending() const;
  // `first`: ahead of the orders waiting (a picture the screen shows already). False when
  // the key is on order already (nothing changes).
  bool Order(RasterOrder order, bool first = false);
  // Takes the oldest order no one has begun, for the owner to make itself over as many calls
  // as it likes (a large raster a band at a time); it counts as being made until the owner
  // hands it back with Done. Meanwhile the owner must not Await that key, nor call AwaitAny
  // or FinishAll (they would wait for it).
  std::optional<RasterOrder> Begin();
  void Done(MadeRaster made);
  // Appends what has been made and not taken, oldest first.
  void TakeMade(std::vector<MadeRaster>& out);
  // The raster under `key`, made here if no one has begun it (as a stand-in if the order
  // is large and `standIn`), else waited for; nothing when it was never ordered (or was
  // taken already).
  std::optional<MadeRaster> Await(std::uint64_t key, bool standIn = false);
  // Waits until something made is ready to take (true) or nothing is being made (false).
  bool AwaitAny();
  // Makes or waits for every order; what was made is then ready for TakeMade.
  void FinishAll();

 private:
  void Run();
  // Makes the oldest order no one has begun, here; false when there is none.
  bool MakeOneHere();
  // Takes the oldest waiting order off the queue; the lock is held.
  RasterOrder TakeOrder();
  void Finish(MadeRaster made);

  const int helpers_;
  const Make make_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // helpers wait here for orders or the stop
  std::condition_variable done_;  // the owner waits here for a raster being made elsewhere
  std::deque<RasterOrder> waiting_;
  std::unordered_set<std::uint64_t> inHand_;  // being made
  std::vector<MadeRaster> made_;
  std::unordered_set<std::uint64_t> keys_;  // every order not yet taken
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine::internal
