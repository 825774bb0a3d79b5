// A second copy's ask to bring the playing window forward: heard by the listener of the
// same data folder only, answered on the listener's thread, and gone with the listener.
#include <gtest/gtest.h>

#include <future>

#include "app/WindowRaise.h"
#include "support/ScratchDir.h"

namespace {

TEST(WindowRaise, TheListenerOfTheFolderHearsTheAsk) {
  test_support::ScratchDir scratch("toyswap-raise");
  const auto folder = scratch.Path() / "data";
  const auto other = scratch.Path() / "other";
  EXPECT_FALSE(toyswap::AskToRaise(folder));  // nobody plays yet

  std::promise<void> heard;
  auto asked = heard.get_future();
  {
    toyswap::RaiseListener listener(folder, [&heard] { heard.set_value(); });
    ASSERT_TRUE(listener.Listening());
    // A second listener on the same folder is refused: one window answers.
    toyswap::RaiseListener second(folder, [] { ADD_FAILURE() << "a second listener heard it"; });
    EXPECT_FALSE(second.Listening());
    EXPECT_FALSE(toyswap::AskToRaise(other));
    EXPECT_TRUE(toyswap::AskToRaise(folder));
    asked.wait();
  }
  EXPECT_FALSE(toyswap::AskToRaise(folder));  // the window is gone
}

}  // namespace
