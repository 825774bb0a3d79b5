/*
 * Celebrates at a board's place with a burst of stars, a ring of sparkles and a ribbon with a
 * random word. Callers go through the static Celebrate, which finds the registered instance and
 * does nothing unless its object is active in the scene. The ribbon is one reused object that a
 * single sequence grows, holds and shrinks; Hide is its resting state at creation, after a cheer
 * and on leaving the screen. The particles are spawned without a parent and not kept here.
 */
#include "game/pop/PopCheer.h"

#include <cmath>
#include <numbers>

#include "game/flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace toyswap {
namespace {
// The screen canvas lays out 192 reference pixels to the world unit, from the middle.
constexpr float kPixelsPerUnit = 192.0f;
constexpr float kStarsScale = 3.2f;
constexpr float kSparkleScale = 1.0f;
}  // namespace

void PopCheer::OnCreated() {
  instance.TryRegister(this);
  Hide();
}

void PopCheer::OnDeactivated() {
  // Leaving the screen ends the cheer: the ribbon is not found half shown on return.
  show_.Kill();
  Hide();
}

void PopCheer::Hide() {
  if (engine::GameObject* badge = Badge.Get()) {
    badge->SetActive(false);
    // The next growth starts from a flat zero; z stays 1 throughout.
    badge->SetLocalScale({0, 0, 1});
  }
}

void PopCheer::Celebrate(engine::GameObject& board) {
  if (PopCheer* cheer = Instance(); cheer && cheer->Object()->ActiveInHierarchy())
    cheer->Cheer(board);
}

void PopCheer::Cheer(engine::GameObject& board) {
  ++cheers_;
  engine::Scene& scene = GetScene();
  const engine::Vec3 centre = board.Position();
  if (GameManager* gm = GameManager::Instance()) {
    if (gm->StarsParticles) {
      if (engine::GameObject* stars = scene.Instantiate(gm->StarsParticles, nullptr, false)) {
        stars->SetPosition(centre);
        stars->SetLocalScale({kStarsScale, kStarsScale, 1});
      }
    }
    for (int i = 0; gm->ParticleThing && i < kSparkles; ++i) {
      // Spaces the sparkles evenly round the circle: i = 0 gives angle 0, straight to the right of
      // the centre, and halfway through the count gives pi, straight to the left.
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSparkles;
      engine::GameObject* spark = scene.Instantiate(gm->ParticleThing, nullptr, false);
      if (!spark) break;
      spark->SetPosition(
          {centre.x + kRingRadius * std::cos(angle), centre.y + kRingRadius * std::sin(angle), 0});
      spark->SetLocalScale({kSparkleScale, kSparkleScale, 1});
    }
  }
  engine::GameObject* badge = Badge.Get();
  if (!badge) return;
  if (engine::Text* word = Word.Get()) {
    const int pick = scene.Rng().Range(0, static_cast<int>(kWords.size()));
    word->SetText(kWords[static_cast<std::size_t>(pick)]);
  }
  // The board's place is in world units and the ribbon's in canvas pixels, both from the middle: a
  // board at x = 1.5 puts the ribbon at 288.
  if (auto* rect = badge->GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition({centre.x * kPixelsPerUnit, centre.y * kPixelsPerUnit});
  // A cheer during the previous one takes the ribbon over; the old sequence would otherwise go on
  // scaling it and hide it early.
  show_.Kill();
  badge->SetActive(true);
  badge->SetLocalScale({0, 0, 1});
  const engine::Ref<PopCheer> self(this);
  show_ = engine::Sequence::Create(scene);
  // OutBack grows a little past full size and settles; InBack swells slightly before it shrinks.
  show_.Append(engine::TweenScale(badge, {1, 1, 1}, kInSeconds).SetEase(engine::Ease::OutBack))
      .AppendInterval(kStaySeconds)
      .Append(engine::TweenScale(badge, {0, 0, 1}, kOutSeconds).SetEase(engine::Ease::InBack))
      .OnComplete([self] {
        if (PopCheer* c = self.Get()) c->Hide();
      })
      .BindTo(engine::Ref<engine::SceneEntity>(this))
      .Play();
}

}  // namespace toyswap
