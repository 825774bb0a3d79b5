// Every control a finger taps is at least 48 CSS pixels across (its visible part) on a
// phone 390 CSS pixels wide: the reference screen is 1080 pixels across on every phone, so
// that is 48 * 1080 / 390, about 133 reference pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdOverlay.h"
#include "platform/render/Rect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

constexpr float kPhoneWidthCss = 390.0f;
constexpr float kFingerCss = 48.0f;

float Css(float referencePx) {
  return referencePx * kPhoneWidthCss / 1080.0f;
}

bool Inside(const engine::GameObject* o, const char* name) {
  for (; o != nullptr; o = o->Parent()) {
    if (o->Name() == name) return true;
  }
  return false;
}

// The buttons on the screen now, by name and rectangle; the result cards' own controls
// are laid out with those cards and left out here.
std::vector<std::pair<std::string, engine::Rect>> Buttons(engine::Scene& scene) {
  std::vector<std::pair<std::string, engine::Rect>> out;
  scene.ForEachObject([&](engine::GameObject* o) {
    if (o->IsDestroyed() || !o->ActiveInHierarchy() || !o->GetComponent<engine::Button>()) return;
    if (Inside(o, "WinPanel") || Inside(o, "LosePanel")) return;
    const engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
    // A control scaled to nothing (waiting for its panel to play it in) is not shown.
    if (r.Width() > 1.0f && r.Height() > 1.0f) out.emplace_back(o->Name(), r);
  });
  return out;
}

TEST(FingerSizes, EveryControlIsAFingerWideOnAPhone) {
  GameFixture game;
  const auto check = [&](const char* where, std::size_t atLeast) {
    SCOPED_TRACE(where);
    game.Frames(2);
    const auto buttons = Buttons(game.GetScene());
    EXPECT_GE(buttons.size(), atLeast);
    for (const auto& [name, r] : buttons) {
      EXPECT_GE(Css(r.Width()), kFingerCss) << name;
      EXPECT_GE(Css(r.Height()), kFingerCss) << name;
    }
  };
  check("consent", 2);
  game.AcceptConsent();
  check("menu", 5);

  game.Tap("RateButton");
  game.Wait(1.0);
  check("rating", 7);
  game.Tap("Star1");  // a low rating opens the feedback form
  game.Wait(1.5);
  ASSERT_TRUE(game.IsActive("Feedback"));
  check("feedback", 2);
  game.Tap("FeedbackCloseButton");
  game.Wait(1.5);

  game.Tap("TradeModeButton");
  game.Wait(1.5);
  check("trade", 4);
  // A tab stands on the cabinet's top edge: what shows of it is what rises above that.
  const float cabinetTop = game.Find("GameCanvas/ShelfBacking")
                               ->GetComponent<engine::RectTransform>()
                               ->ScreenRect()
                               .max.y;
  for (const char* tab : {"PopTab", "PlushTab"}) {
    const engine::Rect r = game.Find(tab)->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GE(Css(r.max.y - cabinetTop), kFingerCss) << tab;
  }

  game.Find("PopUpNoCoins")->SetActive(true);
  game.Wait(1.0);
  check("no coins", 1);
  game.Tap("CloseButton");
  game.Wait(1.0);

  auto* overlay = game.Find("AdOverlay")->GetComponent<engine::AdOverlay>();
  overlay->ShowAd("unit", 5.0);
  overlay->Countdown(0);
  game.Frames(2);
  const engine::Rect close =
      game.Find("AdCanvas/Card/CloseButton")->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_GE(Css(close.Height()), kFingerCss);
  EXPECT_GE(Css(close.Width()), kFingerCss);
  overlay->HideAd();
}

}  // namespace
}  // namespace toyswap
