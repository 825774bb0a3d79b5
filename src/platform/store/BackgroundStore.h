#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/store/SqliteStore.h"
#include "platform/store/ValuesStore.h"

namespace engine {

// The store file written on a thread of its own, so that no frame waits on a lock or the
// disk. Reads and writes go to memory as in every store; Flush hands the changes since
// the last flush to the writer and returns at once. Flushes that come before the writer
// takes them (all the saves of one frame, say) join one batch; the writer writes batches
// in order, one transaction each, so a kill leaves the last complete batch and never part
// of one.
//
// A write that fails (a full disk, a lock another program holds, a read-only folder) is
// kept and tried again every `retryEvery`, and with every later batch; SaveFailing is
// true meanwhile. A write that waits for a lock gives up in time for the exit's bound.
// When the writer has been idle for `checkpointAfter` after a write, it
// empties the write-ahead log into the file. At destruction the writer gets `exitWait` to
// write what is left; what still cannot be written then is kept for the next start (see
// SqliteStore::KeepPendingForNextStart), never dropped.
//
// Main thread only, apart from the writer it owns.
class BackgroundStore final : public detail::ValuesStore {
 public:
  struct Timing {
    std::chrono::milliseconds exitWait{3000};
    std::chrono::milliseconds retryEvery{500};
    std::chrono::milliseconds checkpointAfter{2000};
  };

  explicit BackgroundStore(std::unique_ptr<SqliteStore> file);
  BackgroundStore(std::unique_ptr<SqliteStore> file, Timing timing);
  ~BackgroundStore() override;
  BackgroundStore(const BackgroundStore&) = delete;
  BackgroundStore& operator=(const BackgroundStore&) = delete;

  // Hands the changes over; false while the writer's last write failed (they are kept).
  bool Flush() override;
  bool SaveFailing() const override { return failing_.load(std::memory_order_relaxed); }
  bool WaitUntilWritten(std::chrono::milliseconds limit) override;

  // Called on the writer's thread when a write finds the disk full, once for each spell of
  // failures, before the write is tried again at once: what it frees (files that can be
  // made again) is the store's. Set it before the first flush.
  void WhenDiskFull(std::function<void()> makeRoom);
  // Called on the writer's thread after each write that succeeds once room was made, until
  // it answers true: it keeps the room again where the disk has it to spare, so that a
  // second full disk in the same run finds it too. Set it before the first flush.
  void WhenWritingAgain(std::function<bool()> keepRoom);

  // Makes each frame's saves one batch: while `inFrame` answers true, Flush only notes
  // that the frame saved, and HandOverFrame (called once the frame has run) hands all the
  // frame's changes to the writer together, so a kill finds the whole frame or none of
  // it. A flush outside a frame (a pause, the exit, the page's own save) and
  // WaitUntilWritten hand over at once. Without it every flush hands over at once.
  void BatchByFrame(std::function<bool()> inFrame);
  void HandOverFrame();

  const std::string& Path() const { return path_; }
  // Batches written since the start (for tests).
  int BatchesWritten() const;

 private:
  using Batch = std::map<std::string, std::optional<detail::StoreValues::Value>, std::less<>>;
  void Run();
  void HandOver();    // the changes since the last hand-over go to the writer
  bool Idle() const;  // under mutex_

  std::function<bool()> inFrame_;  // main thread
  bool frameSaved_ = false;        // a flush in this frame waits for its end

  std::unique_ptr<SqliteStore> file_;  // the writer's alone while it runs
  const std::string path_;
  const Timing timing_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;     // a batch, or the stop
  std::condition_variable written_;  // the writer has nothing left
  Batch open_;                       // flushed, not yet taken by the writer
  bool writing_ = false;             // the writer holds a batch it has not written
  bool filePending_ = false;         // a failed write left changes in the file store
  bool stop_ = false;
  std::chrono::steady_clock::time_point stopBy_;
  int batches_ = 0;
  std::function<void()> makeRoom_;
  std::function<bool()> keepRoom_;
  std::atomic<bool> failing_{false};
  std::thread writer_;
};

}  // namespace engine
