/*
 * Sends each coin through its own tween sequence: a burst outwards, a staggered wait, then a move
 * and a shrink into the target together. ToCounter turns an object into a screen point and hands
 * it to Launch, which checks the target, holds the counter's gain and builds the coins. Each
 * completed sequence destroys its coin and calls Landed, which lowers the in-flight count and
 * bumps the counter.
 */
#include "game/fx/CoinFlight.h"

#include <cmath>
#include <numbers>

#include "game/economy/CoinsUI.h"
#include "game/fx/AudioManager.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace toyswap {
namespace {
constexpr engine::Vec3 kBumpPunch{0.12f, 0.12f, 0.0f};
constexpr float kBumpSeconds = 0.2f;
constexpr float kLandedScale = 0.55f;
}  // namespace

void CoinFlight::OnCreated() {
  instance.TryRegister(this);
}

void CoinFlight::ToCounter(const engine::GameObject* from) {
  // The buzz comes before the checks below, so it is asked for even when no coins can fly.
  if (AudioManager* audio = AudioManager::Instance())
    audio->Buzz(2 * AudioManager::kBuzzMilliseconds);
  CoinFlight* flight = Instance();
  if (!flight || !from) return;
  const auto* rect = from->GetComponent<engine::RectTransform>();
  if (rect) {
    const engine::Rect r = rect->ScreenRect();
    flight->Launch((r.min + r.max) * 0.5f);
  } else {
    flight->Launch({from->Position().x, from->Position().y});
  }
}

void CoinFlight::Launch(engine::Vec2 from) {
  engine::RectTransform* target = Target.Get();
  // Leaving before the hold matters: otherwise the counter would wait for coins that never come.
  if (!target || !Object()->ActiveInHierarchy()) return;
  const engine::Rect t = target->ScreenRect();
  const engine::Vec2 centre = (t.min + t.max) * 0.5f;
  const engine::Vec3 to{centre.x, centre.y, 0.0f};
  if (CoinsUI* counter = Counter.Get()) counter->HoldGainFor(FirstLanding());
  engine::Scene& scene = GetScene();
  engine::Random& rng = scene.Rng();
  const engine::Ref<CoinFlight> self(this);
  for (int i = 0; i < kCoins; ++i) {
    engine::GameObject* coin = scene.CreateObject("FlyingCoin", Object());
    auto* rect = coin->AddComponent<engine::RectTransform>();
    rect->SetSize({kCoinSize, kCoinSize});
    auto* image = coin->AddComponent<engine::Image>();
    image->SetSprite(CoinSprite);
    image->SetRaycastTarget(false);
    coin->SetPosition({from.x, from.y, 0.0f});
    // Each springs out its own way round the point, then follows the others in.
    const float angle = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) /
                        static_cast<float>(kCoins);
    // The eight angles start at 22.5 degrees and step by 45; the random reach lies between 90 and
    // 150 pixels.
    const float reach = kBurst * rng.Range(0.6f, 1.0f);
    const engine::Vec3 out{from.x + reach * std::cos(angle), from.y + reach * std::sin(angle),
                           0.0f};
    ++inFlight_;
    const engine::Ref<engine::GameObject> coinRef(coin);
    // Coin 0 waits nothing and lands after 0.63 seconds, the time given to HoldGainFor; coin 7
    // waits 0.35 and lands after 0.98.
    engine::Sequence::Create(scene)
        .Append(engine::TweenMove(coin, out, kBurstSeconds))
        .AppendInterval(kStagger * static_cast<float>(i))
        .Append(engine::TweenMove(coin, to, kFlightSeconds).SetEase(engine::Ease::InQuad))
        .Join(engine::TweenScale(coin, {kLandedScale, kLandedScale, 1.0f}, kFlightSeconds)
                  .SetEase(engine::Ease::InQuad))
        .OnComplete([self, coinRef] {
          // Both handles are looked up at landing, since the coin or the component may have gone
          // during the flight.
          if (engine::GameObject* c = coinRef.Get()) c->GetScene().Destroy(c);
          if (CoinFlight* f = self.Get()) f->Landed();
        })
        .BindTo(engine::Ref<engine::SceneEntity>(coin))
        .Play();
  }
}

void CoinFlight::Landed() {
  // Counted before the bump check, so the number falls even without an object to bump.
  if (inFlight_ > 0) --inFlight_;
  engine::GameObject* bump = Bump.Get();
  if (!bump) return;
  // Each bump starts from the counter's rest size, whatever the last one left.
  bump_.Kill();
  bump->SetLocalScale({1.0f, 1.0f, 1.0f});
  bump_ = engine::PunchScale(bump, kBumpPunch, kBumpSeconds, 6, 0.5f);
}

}  // namespace toyswap
