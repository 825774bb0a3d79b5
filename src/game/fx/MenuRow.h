#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class RectTransform;
}

namespace toyswap {

// A row of buttons that closes ranks: the members shown stand centred side by side, Gap
// apart, in the order given; when one goes (the menu's rating entry, once answered) or comes
// back, the others slide together over kSlideSeconds. The members' anchored y and their
// anchors are left as built.
class MenuRow : public engine::Component {
 public:
  static constexpr float kSlideSeconds = 0.25f;

  std::vector<engine::Ref<engine::RectTransform>> Members;
  float Gap = 0.0f;

 protected:
  void OnActivated() override;
  void OnFrame(float dt) override;

 private:
  void Arrange(bool slide);

  std::vector<bool> shown_;
};

}  // namespace toyswap
