#pragma once

#include "platform/scene/Component.h"

namespace toyswap {

// Switches on the analytics and crash-reporting SDK's automatic collection at start. The
// game records no events of its own. Before its first active frame it asks the SDK (the
// scene's AnalyticsSdk facility) to check its dependencies; the answer arrives on the
// SDK's worker thread, where the continuation touches nothing of the game: it switches
// the SDK's collection on, or writes one line to the log and leaves everything off. The
// check runs once per run and nothing waits for it.
class Analyticsobject : public engine::Component {
 protected:
  void OnStart() override;
};

}  // namespace toyswap
