// The store written on its own thread: what the main thread flushes reaches the file in
// order, a lock held by another program neither stops the caller nor loses the changes,
// and what cannot be written by the exit is kept for the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <string>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/BackgroundStore.h"
#include "platform/store/SqliteStore.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Another program's connection that holds the write lock while it lives.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~HeldLock() { Release(); }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  bool Held() const { return ok_; }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

class BackgroundStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrEnabled(false); }
  void TearDown() override { Log::SetStderrEnabled(true); }

  std::unique_ptr<BackgroundStore> Open(BackgroundStore::Timing timing = Fast()) {
    std::string why;
    auto file = SqliteStore::Open(path_, &why);
    EXPECT_TRUE(file) << why;
    return file ? std::make_unique<BackgroundStore>(std::move(file), timing) : nullptr;
  }
  static BackgroundStore::Timing Fast() {
    BackgroundStore::Timing t;
    t.exitWait = 300ms;
    t.retryEvery = 20ms;
    t.checkpointAfter = 20ms;
    return t;
  }
  // What a fresh start reads from the folder.
  std::unique_ptr<SqliteStore> Reopen() {
    std::string why;
    auto s = SqliteStore::Open(path_, &why);
    EXPECT_TRUE(s) << why;
    return s;
  }

  store_test::TempDir dir_;
  std::string path_ = dir_.File("store.sqlite3");
};

TEST_F(BackgroundStoreTest, FlushedChangesReachTheFileInOrder) {
  auto store = Open();
  store->SetInt("gone", 1);
  store->Flush();
  for (int i = 0; i < 200; ++i) {
    store->SetInt("count", i);
    store->SetString("text", "value " + std::to_string(i));
    if (i == 100) store->DeleteKey("gone");
    store->Flush();
    EXPECT_EQ(store->GetInt("count"), i);  // reads never wait for the writer
  }
  store->SetFloat("unflushed", 1.5f);  // the close flushes what is left
  ASSERT_TRUE(store->WaitUntilWritten(10s));
  EXPECT_FALSE(store->SaveFailing());
  // Flushes that came before the writer took them were written together.
  EXPECT_GE(store->BatchesWritten(), 1);
  EXPECT_LE(store->BatchesWritten(), 202);
  store.reset();
  auto again = Reopen();
  EXPECT_EQ(again->GetInt("count"), 199);
  EXPECT_EQ(again->GetString("text"), "value 199");
  EXPECT_FALSE(again->HasKey("gone"));
  EXPECT_EQ(again->GetFloat("unflushed"), 1.5f);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".unsaved"));
}

// A frame's saves are one batch: however many flushes the frame makes, the writer gets
// them together when the frame ends, so a kill finds all of them or none. Flushes
// outside a frame are not held.
TEST_F(BackgroundStoreTest, AFramesFlushesAreHandedOverTogetherWhenTheFrameEnds) {
  auto store = Open();
  bool inFrame = false;
  store->BatchByFrame([&inFrame] { return inFrame; });
  for (int frame = 0; frame < 3; ++frame) {
    inFrame = true;
    for (int toy = 0; toy < 40; ++toy) {
      store->SetInt("toy" + std::to_string(toy), frame);
      store->Flush();
    }
    inFrame = false;
    store->HandOverFrame();
    ASSERT_TRUE(store->WaitUntilWritten(10s));
    EXPECT_EQ(store->BatchesWritten(), frame + 1);
  }
  store->SetInt("outside", 1);  // a pause's or the exit's flush goes at once
  store->Flush();
  store->HandOverFrame();  // nothing held: no empty batch
  ASSERT_TRUE(store->WaitUntilWritten(10s));
  EXPECT_EQ(store->BatchesWritten(), 4);
  store.reset();
  auto again = Reopen();
  EXPECT_EQ(again->GetInt("toy39"), 2);
  EXPECT_EQ(again->GetInt("outside"), 1);
}

TEST_F(BackgroundStoreTest, ALockHeldElsewhereIsWaitedOutOffTheCallersThread) {
  auto store = Open();
  store->SetInt("coins", 200);
  ASSERT_TRUE(store->WaitUntilWritten(10s));
  HeldLock lock(path_);
  ASSERT_TRUE(lock.Held());
  store->SetInt("coins", 350);
  store->Flush();  // returns at once; the writer meets the lock
  EXPECT_EQ(store->GetInt("coins"), 350);
  EXPECT_FALSE(store->WaitUntilWritten(50ms));
  lock.Release();
  ASSERT_TRUE(store->WaitUntilWritten(20s));  // retried until the lock went
  EXPECT_FALSE(store->SaveFailing());
  store.reset();
  EXPECT_EQ(Reopen()->GetInt("coins"), 350);
}

TEST_F(BackgroundStoreTest, ChangesALockKeepsPastTheExitAreKeptForTheNextStart) {
  auto store = Open();
  store->SetInt("coins", 200);
  store->SetString("old", "x");
  ASSERT_TRUE(store->WaitUntilWritten(10s));
  {
    HeldLock lock(path_);
    ASSERT_TRUE(lock.Held());
    store->SetInt("coins", 350);
    store->DeleteKey("old");
    store->SetFloat("ratio", -0.0f);
    store->Flush();
    store.reset();  // waits its bounded time, then keeps the changes aside
    EXPECT_TRUE(std::filesystem::exists(path_ + ".unsaved"));
  }
  auto again = Reopen();  // takes them back and writes them
  EXPECT_EQ(again->GetInt("coins"), 350);
  EXPECT_FALSE(again->HasKey("old"));
  EXPECT_TRUE(std::signbit(again->GetFloat("ratio")));
  EXPECT_EQ(again->PendingChanges(), 0u);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".unsaved"));
  again.reset();
  EXPECT_EQ(Reopen()->GetInt("coins"), 350);
}

// A run that cannot write back what the last one kept (the lock is still held at its
// start) writes it later, and the kept file goes with that write: what the run changes
// after it is never undone by the same file at the next start.
TEST_F(BackgroundStoreTest, KeptChangesWrittenLateAreTakenOnlyOnce) {
  auto store = Open();
  store->SetInt("coins", 100);
  ASSERT_TRUE(store->WaitUntilWritten(10s));
  {
    HeldLock lock(path_);
    ASSERT_TRUE(lock.Held());
    store->SetInt("coins", 200);
    store->Flush();
    store.reset();
    ASSERT_TRUE(std::filesystem::exists(path_ + ".unsaved"));
    store = Open();  // plays on what was kept, though it cannot write it yet
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("coins"), 200);
    EXPECT_FALSE(store->WaitUntilWritten(50ms));
  }
  ASSERT_TRUE(store->WaitUntilWritten(20s));  // the lock went: the retry wrote it
  EXPECT_FALSE(std::filesystem::exists(path_ + ".unsaved"));
  store->SetInt("coins", 100);  // a purchase
  store->SetInt("Popit2", 1);
  store.reset();
  auto next = Reopen();
  EXPECT_EQ(next->GetInt("coins"), 100);
  EXPECT_EQ(next->GetInt("Popit2"), 1);
}

// The exit keeps its bound with a lock held: the writer's pause between tries ends when
// the exit begins, and its last try waits for the lock only as long as the exit has left.
TEST_F(BackgroundStoreTest, AnExitWithALockHeldTakesNoLongerThanItsBound) {
  BackgroundStore::Timing timing = Fast();
  timing.exitWait = 600ms;
  timing.retryEvery = 60s;  // a pause the exit must not sit out
  std::string why;
  auto file = SqliteStore::Open(path_, &why);
  ASSERT_TRUE(file) << why;
  file->SetLockWait(50ms);
  auto store = std::make_unique<BackgroundStore>(std::move(file), timing);
  store->SetInt("coins", 100);
  ASSERT_TRUE(store->WaitUntilWritten(10s));
  HeldLock lock(path_);
  ASSERT_TRUE(lock.Held());
  store->SetInt("coins", 200);
  store->Flush();
  EXPECT_FALSE(store->WaitUntilWritten(100ms));
  const auto start = std::chrono::steady_clock::now();
  store.reset();
  const auto took = std::chrono::steady_clock::now() - start;
  // Far more than the exit's bound, so that a writer starved of the core still keeps it,
  // and far less than the pause the exit used to sit out.
  EXPECT_LT(took, 10s);
  EXPECT_TRUE(std::filesystem::exists(path_ + ".unsaved"));
}

TEST_F(BackgroundStoreTest, ACleanExitLeavesEverythingInTheMainFile) {
  auto store = Open();
  store->SetString("profile", std::string(10000, 'p'));
  store->Flush();
  store.reset();
  std::error_code ec;
  EXPECT_EQ(
      std::filesystem::exists(path_ + "-wal") ? std::filesystem::file_size(path_ + "-wal") : 0u,
      0u);
  const std::string copy = dir_.File("copy.sqlite3");
  std::filesystem::copy_file(path_, copy);
  std::string why;
  auto read = SqliteStore::Open(copy, &why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->GetString("profile").size(), 10000u);
}

// A full disk: the store first asks for the room that can be given back (the kept
// pictures) and writes again at once; what still does not fit stays pending, and is
// written once there is room. The file size limit stands in for the disk's end.
TEST_F(BackgroundStoreTest, AFullDiskFirstGetsTheRoomOthersCanGiveBack) {
  auto store = Open();
  store->SetString("small", "x");
  ASSERT_TRUE(store->WaitUntilWritten(10s));
  store.reset();  // everything in the main file, the log empty
  rlimit was{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  const auto restore = [was] { setrlimit(RLIMIT_FSIZE, &was); };
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  rlimit full = was;
  full.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);

  store = Open();
  int asked = 0;
  int keptAgain = 0;
  bool giveRoom = false;
  std::promise<void> firstAsked;  // the writer's own answer: its first write found no room
  store->WhenDiskFull([&] {
    // The writer's thread; the main thread waits on the writer before it reads these.
    if (++asked == 1) firstAsked.set_value();
    if (giveRoom) restore();
  });
  // The room is kept again after each spell, so that the next full disk finds it too.
  store->WhenWritingAgain([&] {
    ++keptAgain;
    return true;
  });
  store->SetString("profile", std::string(256 * 1024, 'p'));
  store->Flush();
  firstAsked.get_future().wait();
  EXPECT_TRUE(store->SaveFailing());
  store->SetInt("coins", 350);
  store->Flush();
  EXPECT_FALSE(store->WaitUntilWritten(100ms));
  restore();
  ASSERT_TRUE(store->WaitUntilWritten(20s)) << "room came back, the retry wrote";
  EXPECT_FALSE(store->SaveFailing());
  EXPECT_EQ(asked, 1) << "once per spell of failures";
  EXPECT_EQ(keptAgain, 1);

  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  giveRoom = true;
  store->SetString("profile", std::string(512 * 1024, 'q'));
  ASSERT_TRUE(store->WaitUntilWritten(20s)) << "the room made was used at once";
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(keptAgain, 2);
  restore();
  store.reset();
  auto again = Reopen();
  EXPECT_EQ(again->GetString("profile"), std::string(512 * 1024, 'q'));
  EXPECT_EQ(again->GetInt("coins"), 350);
}

}  // namespace
}  // namespace engine
