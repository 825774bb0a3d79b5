#pragma once

#include <array>
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace toyswap {

// The praise for a pop board popped to its last bubble: a ring of pop sparkles and a star
// burst round the board, and a word of praise on a ribbon over it that springs in, stays a
// moment and shrinks away while the board turns over. It lives on the pop screen's canvas;
// a cheer that comes while one shows starts over. A scene singleton; without one a board
// still turns, uncheered.
class PopCheer : public engine::Component {
 public:
  static inline engine::SingletonSlot<PopCheer> instance;
  static PopCheer* Instance() { return instance.Get(); }

  static constexpr float kInSeconds = 0.25f;
  static constexpr float kStaySeconds = 0.6f;
  static constexpr float kOutSeconds = 0.2f;
  static constexpr int kSparkles = 8;
  static constexpr float kRingRadius = 2.0f;  // world units from the board's centre
  static constexpr std::array<const char*, 5> kWords{"Great!", "Super!", "Awesome!", "Wow!",
                                                     "Amazing!"};

  engine::Ref<engine::GameObject> Badge;  // the ribbon, hidden between cheers
  engine::Ref<engine::Text> Word;

  // Cheers the board (on the scene's cheer; nothing without one).
  static void Celebrate(engine::GameObject& board);

  std::int32_t Cheers() const { return cheers_; }
  bool IsShowing() const { return show_.IsPlaying(); }

 protected:
  void OnCreated() override;
  void OnDeactivated() override;

 private:
  void Cheer(engine::GameObject& board);
  void Hide();

  engine::Sequence show_;
  std::int32_t cheers_ = 0;
};

}  // namespace toyswap
