#include "game/fx/ShakeButton.h"

#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace toyswap {
namespace {

// The motions, tuned with the tween engine's punch and jump.
constexpr float kPunchSeconds = 0.8f;
constexpr int kVibrato = 10;
constexpr float kElasticity = 1.0f;
constexpr float kShakeRest = 2.0f;
constexpr float kSwivelStep = 0.1f;
constexpr float kJumpPower = 20.0f;
constexpr int kJumps = 2;
constexpr float kJumpSeconds = 0.6f;
constexpr float kJumpRest = 0.4f;

}  // namespace

void ShakeButton::OnCreated() {
  Mytransform = Object()->GetComponent<engine::RectTransform>();
}

void ShakeButton::OnActivated() {
  if (configured) StartAnimation(AnimationIndex);
}

void ShakeButton::ConfigureAnimation(int i) {
  configured = true;
  AnimationIndex = i;
  if (IsActiveAndAlive()) StartAnimation(AnimationIndex);
}

void ShakeButton::StartAnimation(int i) {
  Mytransform = Object()->GetComponent<engine::RectTransform>();
  if (Myanimcouroutine) {
    // The old routine may still be waiting for its frame: it never builds its sequence.
    StopRoutine(Myanimcouroutine);
    mySequence.Kill();
  }
  Myanimcouroutine = StartRoutine(Chosen(i));
}

engine::Routine ShakeButton::Chosen(int i) {
  switch (i) {
    case 1:
      return VibrateUp();
    case 2:
      return Swivle();
    case 3:
      return Jump();
    case 4:
      return Pulse();
    default:
      return Waitforshake();
  }
}

void ShakeButton::PlayLooped(engine::Tween motion, float rest) {
  // Without the element to move (an anchored shake on an object that is no UI element)
  // there is nothing to loop.
  if (motion.IsEmpty()) return;
  mySequence = engine::Sequence::Create(GetScene());
  mySequence.Append(motion)
      .AppendInterval(rest)
      .SetLoops(-1, engine::LoopType::Restart)
      .BindTo(engine::Ref<engine::SceneEntity>(this))
      .Play();
}

engine::Routine ShakeButton::VibrateUp() {
  co_await engine::NextFrame{};
  PlayLooped(
      engine::PunchAnchorPos(Mytransform.Get(), {0.0f, 15.0f}, kPunchSeconds, kVibrato, kElasticity)
          .SetEase(engine::Ease::Linear)
          .SetSnapping(false),
      kShakeRest);
}

engine::Routine ShakeButton::Swivle() {
  co_await engine::NextFrame{};
  engine::GameObject* self = Object();
  mySequence = engine::Sequence::Create(GetScene());
  for (const float z : {-1.0f, 1.0f, 0.0f, -1.0f, 1.0f, 0.0f}) {
    mySequence.Append(
        engine::TweenLocalRotate(self, {0.0f, 0.0f, z}, kSwivelStep, engine::RotateMode::Fast));
  }
  mySequence.AppendInterval(kShakeRest)
      .SetLoops(-1, engine::LoopType::Restart)
      .BindTo(engine::Ref<engine::SceneEntity>(this))
      .Play();
}

engine::Routine ShakeButton::Jump() {
  co_await engine::NextFrame{};
  engine::GameObject* self = Object();
  // A jump in place: it lands where the element stands now.
  PlayLooped(engine::LocalJump(self, self->LocalPosition(), kJumpPower, kJumps, kJumpSeconds)
                 .SetEase(engine::Ease::Linear)
                 .SetSnapping(false),
             kJumpRest);
}

engine::Routine ShakeButton::Pulse() {
  co_await engine::NextFrame{};
  PlayLooped(engine::PunchScale(Object(), {0.1f, 0.1f, 0.1f}, kPunchSeconds, kVibrato, kElasticity),
             kShakeRest);
}

engine::Routine ShakeButton::Waitforshake() {
  co_await engine::NextFrame{};
  PlayLooped(engine::PunchAnchorPos(Mytransform.Get(), {-15.0f, 0.0f}, kPunchSeconds, kVibrato,
                                    kElasticity)
                 .SetEase(engine::Ease::Linear)
                 .SetSnapping(false),
             kShakeRest);
}

}  // namespace toyswap
