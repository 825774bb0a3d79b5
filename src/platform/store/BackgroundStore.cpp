#include "platform/store/BackgroundStore.h"

#include <utility>

#include "platform/system/WorkerThread.h"

namespace engine {
namespace {

void Apply(SqliteStore& file, const std::string& key,
           const std::optional<detail::StoreValues::Value>& value) {
  if (!value) {
    file.DeleteKey(key);
  } else if (const int* i = std::get_if<int>(&*value)) {
    file.SetInt(key, *i);
  } else if (const float* f = std::get_if<float>(&*value)) {
    file.SetFloat(key, *f);
  } else {
    file.SetString(key, std::get<std::string>(*value));
  }
}

}  // namespace

BackgroundStore::BackgroundStore(std::unique_ptr<SqliteStore> file)
    : BackgroundStore(std::move(file), Timing{}) {}

BackgroundStore::BackgroundStore(std::unique_ptr<SqliteStore> file, Timing timing)
    : file_(std::move(file)), path_(file_->Path()), timing_(timing) {
  for (const std::string& key : file_->Keys()) {
    switch (file_->TypeOf(key)) {
      case Type::Int:
        values_.Load(key, file_->GetInt(key));
        break;
      case Type::Float:
        values_.Load(key, file_->GetFloat(key));
        break;
      case Type::String:
        values_.Load(key, file_->GetString(key));
        break;
      case Type::None:
        break;
    }
  }
  // Changes the file store could not write at its open stay its own to retry.
  filePending_ = file_->HasWorkToWrite();
  failing_ = file_->SaveFailing();
  writer_ = std::thread([this] {
    // The writer yields to the game's thread where the two share a core: a save wakes it
    // without taking the core from the frame that saved.
    LowerThisThreadsPriority();
    Run();
  });
}

BackgroundStore::~BackgroundStore() {
  HandOver();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    stopBy_ = std::chrono::steady_clock::now() + timing_.exitWait;
  }
  wake_.notify_all();
  writer_.join();
  // The writer is gone: what it could not write is this thread's to keep.
  for (const auto& [key, value] : open_)
    Apply(*file_, key, value);
  open_.clear();
  // When even that fails, the file store's own close tries once more and says so.
  if (file_->PendingChanges() > 0) file_->KeepPendingForNextStart();
}

void BackgroundStore::BatchByFrame(std::function<bool()> inFrame) {
  inFrame_ = std::move(inFrame);
}

void BackgroundStore::HandOverFrame() {
  if (frameSaved_) HandOver();
}

bool BackgroundStore::Flush() {
  if (inFrame_ && inFrame_()) {
    if (!values_.Pending().empty()) frameSaved_ = true;
  } else {
    HandOver();
  }
  return !SaveFailing();
}

void BackgroundStore::HandOver() {
  frameSaved_ = false;
  if (!values_.Pending().empty()) {
    {
      std::lock_guard lock(mutex_);
      for (const std::string& key : values_.Pending()) {
        const auto* value = values_.Find(key);
        open_.insert_or_assign(key, value ? std::optional(*value) : std::nullopt);
      }
    }
    values_.ClearPending();
    wake_.notify_one();
  }
}

bool BackgroundStore::Idle() const {
  return open_.empty() && !writing_ && !filePending_;
}

bool BackgroundStore::WaitUntilWritten(std::chrono::milliseconds limit) {
  HandOver();
  std::unique_lock lock(mutex_);
  return written_.wait_for(lock, limit, [this] { return Idle(); });
}

void BackgroundStore::WhenDiskFull(std::function<void()> makeRoom) {
  std::lock_guard lock(mutex_);
  makeRoom_ = std::move(makeRoom);
}

void BackgroundStore::WhenWritingAgain(std::function<bool()> keepRoom) {
  std::lock_guard lock(mutex_);
  keepRoom_ = std::move(keepRoom);
}

int BackgroundStore::BatchesWritten() const {
  std::lock_guard lock(mutex_);
  return batches_;
}

void BackgroundStore::Run() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock lock(mutex_);
  bool wroteSinceCheckpoint = false;
  bool madeRoom = false;   // in this spell of failures
  bool roomGiven = false;  // room was made and is not kept again yet
  for (;;) {
    if (open_.empty() && !filePending_) {
      written_.notify_all();
      if (stop_) break;
      if (wroteSinceCheckpoint) {
        // Idle for a while after a write: the log goes into the file.
        if (!wake_.wait_for(lock, timing_.checkpointAfter,
                            [this] { return stop_ || !open_.empty(); })) {
          lock.unlock();
          file_->Checkpoint();
          lock.lock();
          wroteSinceCheckpoint = false;
        }
      } else {
        wake_.wait(lock, [this] { return stop_ || !open_.empty(); });
      }
      continue;
    }
    Batch batch = std::move(open_);
    open_.clear();
    writing_ = true;
    // Past the exit's start a lock is waited for only as long as the exit has left.
    const std::optional<Clock::duration> left =
        stop_ ? std::optional(stopBy_ - Clock::now()) : std::nullopt;
    const std::function<bool()> keepRoom = roomGiven ? keepRoom_ : nullptr;
    lock.unlock();
    for (const auto& [key, value] : batch)
      Apply(*file_, key, value);
    if (left) file_->SetLockWait(std::chrono::duration_cast<std::chrono::milliseconds>(*left));
    const bool ok = file_->Flush();
    // Part of the write: nobody waiting for it hears it is done before the room is kept.
    if (ok && keepRoom) roomGiven = !keepRoom();
    lock.lock();
    writing_ = false;
    filePending_ = !ok;
    failing_.store(!ok, std::memory_order_relaxed);
    if (ok) {
      ++batches_;
      wroteSinceCheckpoint = true;
      madeRoom = false;
      continue;
    }
    if (file_->DiskFull() && makeRoom_ && !madeRoom) {
      madeRoom = true;
      roomGiven = true;
      const std::function<void()> makeRoom = makeRoom_;
      lock.unlock();
      makeRoom();
      lock.lock();
      continue;  // and straight back to the write
    }
    // Kept in the file store; tried again after a pause, or with the next batch.
    if (stop_ && Clock::now() >= stopBy_) break;
    const auto retryAt = Clock::now() + timing_.retryEvery;
    const auto until = stop_ ? std::min(retryAt, stopBy_) : retryAt;
    // The exit's start ends the pause at once (once: a write that fails at once is not
    // tried again and again until the exit's time is up).
    const bool stopping = stop_;
    wake_.wait_until(lock, until, [&] { return !open_.empty() || (stop_ && !stopping); });
    if (stop_ && Clock::now() >= stopBy_ && open_.empty()) break;
  }
  written_.notify_all();
}

}  // namespace engine
