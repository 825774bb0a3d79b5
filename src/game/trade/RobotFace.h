#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace toyswap {

// The bot's face on the trade table: the robot shows one face at a time, the one its answer
// calls for. Idle is the robot's own picture; every other face is a picture of its own on a
// child object of the robot, hidden until shown (so it is made ahead with the table's
// pictures). Refusing shakes the robot's head as it shows; sad, the head sinks a little. A
// face shown for a while goes back to idle by itself; a game reset puts the idle face back
// at once. A scene singleton; a duplicate stays unregistered and shows nothing when asked
// through Show.
class RobotFace : public engine::Component {
 public:
  enum class Face : std::int32_t { Idle = 0, Thinking, Pleased, Refusing, Sad };
  static constexpr std::size_t kFaces = 5;
  static constexpr float kShakeSeconds = 0.5f;
  static constexpr float kShakeWidth = 0.12f;  // world units each way
  // Sad, the head sinks a little and stays low until the next face.
  static constexpr float kSadSink = 0.12f;
  static constexpr float kSadSeconds = 0.8f;

  static inline engine::SingletonSlot<RobotFace> instance;
  static RobotFace* Instance() { return instance.Get(); }
  // Shows `face` on the scene's robot (nothing without one); after `holdSeconds` it goes
  // back to idle, or never with 0.
  static void Show(Face face, float holdSeconds = 0.0f);

  // The robot's own picture (the idle face) and the other faces' objects, by Face.
  engine::Ref<engine::SpriteRenderer> IdleFace;
  std::array<engine::Ref<engine::GameObject>, kFaces> Faces;

  void SetFace(Face face, float holdSeconds = 0.0f);
  Face Current() const { return current_; }
  // The head is moving: shaking, or sinking.
  bool IsShaking() const { return shake_.IsPlaying(); }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame(float dt) override;

 private:
  Face current_ = Face::Idle;
  float holdLeft_ = 0.0f;  // seconds until idle again; 0 holds the face
  engine::Vec3 rest_{0, 0, 0};
  engine::Tween shake_;
  engine::Event::ListenerId resetListener_ = 0;
};

}  // namespace toyswap
