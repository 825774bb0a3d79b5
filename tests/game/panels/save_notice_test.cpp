// The notice that the player's progress cannot be saved: once per run, a mark that stays
// while saving fails, and the store asked again meanwhile.
#include <gtest/gtest.h>

#include "PanelRig.h"
#include "game/panels/SaveNotice.h"

namespace toyswap {
namespace {

using testing::PanelRig;

// The notice as the game builds it: a canvas of its own that watches the store.
struct SaveNoticeRig : PanelRig {
  SaveNoticeRig() {
    watcher = Scene().Find("SaveNoticeCanvas")->GetComponent<SaveNotice>();
    pill = watcher->Notice.Get();
    mark = watcher->Mark.Get();
  }
  engine::MemoryStore& Store() { return built.Store(); }
  // A change the store cannot make durable while its flushes fail.
  void FailASave() {
    Store().SetFlushFails(true);
    Store().SetInt("Coins", Store().GetInt("Coins") + 1);
    Store().Flush();
  }

  SaveNotice* watcher = nullptr;
  engine::GameObject* pill = nullptr;
  engine::GameObject* mark = nullptr;
};

TEST(SaveNotice, ShowsOncePerRunAndLeavesAMarkWhileTheStoreIsAskedAgain) {
  SaveNoticeRig rig;
  rig.Store().SetInt("Coins", 200);
  ASSERT_TRUE(rig.Store().Flush());
  rig.Frames(120);
  EXPECT_FALSE(rig.pill->ActiveSelf()) << "saving works: nothing to tell";
  EXPECT_FALSE(rig.watcher->Shown());

  rig.FailASave();
  const int flushesBefore = rig.Store().FlushCount();
  rig.Frames(1);
  EXPECT_TRUE(rig.watcher->Shown());
  EXPECT_TRUE(rig.pill->ActiveSelf());
  rig.Wait(1.0);
  EXPECT_FLOAT_EQ(rig.pill->LocalScale().x, 1.0f);
  rig.Wait(4.0);  // grown, held three seconds, shrunk
  EXPECT_FALSE(rig.pill->ActiveSelf()) << "the notice goes away by itself";
  EXPECT_TRUE(rig.mark->ActiveSelf()) << "but its mark stays while saving fails";
  EXPECT_GE(rig.Store().FlushCount() - flushesBefore, 2) << "asked again every two seconds";
  EXPECT_TRUE(rig.Store().SaveFailing());
  rig.watcher->ShowAgain();  // the mark's button
  rig.Frames(1);
  EXPECT_TRUE(rig.pill->ActiveSelf());
  rig.Wait(4.0);
  EXPECT_FALSE(rig.pill->ActiveSelf());

  // Saving recovers: the retry makes the change durable and the store stops being asked.
  rig.Store().SetFlushFails(false);
  rig.Wait(2.5);
  EXPECT_FALSE(rig.Store().SaveFailing());
  EXPECT_EQ(rig.Store().CopyOfFlushed()->GetInt("Coins"), 201);
  EXPECT_FALSE(rig.mark->ActiveSelf());
  const int flushesAfter = rig.Store().FlushCount();
  rig.Wait(5.0);
  EXPECT_EQ(rig.Store().FlushCount(), flushesAfter);

  // A second failure in the same run is not told again, but marked; the retries go on.
  rig.FailASave();
  rig.Wait(3.0);
  EXPECT_FALSE(rig.pill->ActiveSelf());
  EXPECT_TRUE(rig.mark->ActiveSelf());
  EXPECT_GT(rig.Store().FlushCount(), flushesAfter + 1);
}

}  // namespace
}  // namespace toyswap
