#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace toyswap {

// Tells the player once per run that their progress cannot be saved right now: the first
// frame the store says its saves fail, `Notice` grows in, stays a few seconds and shrinks
// away, then hides itself. While the saves fail, the store is asked to try again every
// `RetryEvery` seconds (a store that retries by itself answers at once). It lives on an
// object that stays active; the notice itself starts hidden.
class SaveNotice : public engine::Component {
 public:
  static constexpr const char* kText = "Your progress cannot be saved right now";

  engine::Ref<engine::GameObject> Notice;
  float RetryEvery = 2.0f;
  float ShowFor = 3.0f;

  bool Shown() const { return shown_; }

 protected:
  void OnFrame(float dt) override;

 private:
  void Show();

  bool shown_ = false;
  float sinceRetry_ = 0.0f;
  engine::Sequence sequence_;
};

}  // namespace toyswap
