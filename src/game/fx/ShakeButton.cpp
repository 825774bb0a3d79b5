#include "game/fx/ShakeButton.h"

#include <algorithm>
#include <cmath>

#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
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

// The height of the hops at progress u (0 to 1) of a jump: kJumps arcs of kJumpPower, each
// eased out going up and coming down, the shape of the tween engine's jump.
float HopArc(float u) {
  const float hops = 2.0f * static_cast<float>(kJumps);
  const float phase = std::clamp(u, 0.0f, 1.0f) * hops;
  const float k = std::floor(phase);
  if (k >= hops) return 0.0f;
  float q = phase - k;
  if (std::fmod(k, 2.0f) == 1.0f) q = 1.0f - q;
  return kJumpPower * q * (2.0f - q);
}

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
  engine::RectTransform* rect = Mytransform.Get();
  if (!rect) {
    // A jump in place: it lands where the object stands now.
    PlayLooped(engine::LocalJump(self, self->LocalPosition(), kJumpPower, kJumps, kJumpSeconds)
                   .SetEase(engine::Ease::Linear)
                   .SetSnapping(false),
               kJumpRest);
    co_return;
  }
  // A UI element hops on its anchored position, which stays put when the screen changes
  // size (a phone turned) while its local position does not: the hops ride on the place it
  // has now, and every update writes that place plus the arc, so a resize mid-loop moves
  // the hop with the element instead of pulling it back to where it stood.
  const engine::Vec2 rest = rect->AnchoredPosition();
  PlayLooped(engine::TweenFloat(
                 engine::Ref<engine::SceneEntity>(rect), [] { return 0.0f; },
                 [rect, rest](float u) {
                   rect->SetAnchoredPosition({rest.x, rest.y + HopArc(u)});
                 },
                 1.0f, kJumpSeconds)
                 .SetEase(engine::Ease::Linear),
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
