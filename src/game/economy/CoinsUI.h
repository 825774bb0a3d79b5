#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

namespace toyswap {

// The coin counter: shows the balance and follows every change of it. A loss shows at
// once; a gain counts up to the new balance in under a second, with the "Coins" sound. The
// count is the counter's own: the balance itself (the economy's, saved as it changes) never
// passes through the numbers shown on the way. A gain announced by coins on their way
// (HoldGainFor) waits for them before it counts. While it counts, the counter's canvas is
// raised over the panels (RaisedOrder), so that no panel's dimming covers it. Hidden in the
// middle of a count, it shows the balance at once.
class CoinsUI : public engine::Component {
 public:
  static constexpr float kCountSeconds = 0.8f;

  engine::Ref<engine::Text> Coins;
  engine::Ref<engine::Canvas> Layer;  // the counter's canvas; none: never raised
  int RaisedOrder = 0;

  void UpdateCoins();
  // The next gain starts to count only after `seconds` (the first coin's landing).
  void HoldGainFor(float seconds);

  // What the counter shows, and whether it is counting up to the balance.
  std::int64_t Shown() const { return shown_; }
  bool IsCounting() const { return counting_; }

 protected:
  void OnStart() override;
  void OnDeactivated() override;
  void OnFrame(float dt) override;

 private:
  void Show(std::int64_t value);
  void StartCount();
  void EndCount();

  std::int64_t shown_ = 0, from_ = 0, target_ = 0;
  float elapsed_ = 0.0f, hold_ = 0.0f;
  bool counting_ = false, waiting_ = false, raised_ = false;
  int restOrder_ = 0;
};

}  // namespace toyswap
