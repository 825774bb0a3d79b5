/*
 * Checks the order in which an event calls its listeners, and what happens when a listener adds,
 * removes or invokes during a call.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Event, InvokesInOrderAndRemoves) {
  Event e;
  std::string got;
  e.Add([&] { got += "a"; });
  const auto b = e.Add([&] { got += "b"; });
  e.Add([&] { got += "c"; });
  e.Invoke();
  e.Remove(b);
  e.Remove(12345);  // unknown ids are ignored
  e.Invoke();
  EXPECT_EQ(got, "abcac");
}

TEST(Event, ChangesDuringInvokeTakeEffectNextInvoke) {
  Event e;
  std::string got;
  Event::ListenerId self = 0;
  Event::ListenerId later = 0;
  later = e.Add([&] { got += "L"; });
  self = e.Add([&] {
    got += "S";
    e.Remove(self);   // removes itself
    e.Remove(later);  // and one that already ran
    e.Add([&] { got += "N"; });
  });
  e.Add([&] { got += "T"; });  // still runs in this walk
  e.Invoke();
  e.Invoke();
  // The first walk gives LST, without the N added during it; the second gives TN, as both removals
  // now count.
  EXPECT_EQ(got,
            "LST"
            "TN");
}

TEST(Event, NestedInvokeMakesItsOwnWalk) {
  Event e;
  int depth = 0;
  int calls = 0;
  e.Add([&] {
    ++calls;
    // depth is never lowered, so only the first call invokes again and the recursion ends at two
    // calls.
    if (depth++ == 0) e.Invoke();
  });
  e.Invoke();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
