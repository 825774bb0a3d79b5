// The game's buttons come to life: each click is heard once, the idle animations play and
// come back to rest however often their screen is left, and analytics starts at boot.
#include <gtest/gtest.h>

#include "game/fx/TouchShield.h"

#include <string>
#include <vector>

#include "game/flow/ViewManager.h"
#include "game/fx/ButtonSound.h"
#include "game/fx/ClickResize.h"
#include "game/fx/ShakeButton.h"
#include "game/prompts/Analyticsobject.h"
#include "platform/ads/AdOverlay.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

int Clicks(GameFixture& game) {
  int n = 0;
  for (const engine::PlayedShot& shot :
       game.GetScene().Get<engine::AudioSystem>().Recording()->Shots())
    n += shot.Clip == "Click";
  return n;
}

TEST(Liveliness, EveryButtonClicksExactlyOnce) {
  GameFixture game;
  game.Frames(1);
  std::vector<engine::Button*> buttons;
  for (engine::GameObject* root : game.GetScene().Roots())
    root->GetComponentsInChildren(buttons);
  int punching = 0;
  for (engine::Button* b : buttons) {
    engine::GameObject* o = b->Object();
    if (o->GetComponentInParent<engine::AdOverlay>()) continue;
    const bool punches = o->GetComponent<ClickResize>() != nullptr;
    const bool sounds = o->GetComponent<ButtonSound>() != nullptr;
    EXPECT_NE(punches, sounds) << o->Path();
    punching += punches;
  }
  EXPECT_GT(punching, 10);
  game.Tap("AcceptButton");
  game.Wait(TouchShield::kRevealSeconds);  // the menu takes touches from then on
  EXPECT_EQ(Clicks(game), 1);
  game.Tap("MusicButton");
  EXPECT_EQ(Clicks(game), 2);
}

TEST(Liveliness, TheMenusIdleButtonsRestWhereTheyWereAuthored) {
  GameFixture game;
  game.AcceptConsent();
  engine::GameObject* trade = game.Find("TradeModeButton");
  engine::GameObject* pop = game.Find("PopModeButton");
  const engine::Vec3 tradeScale{1, 1, 1};  // as the menu's builder placed them
  const engine::Vec2 popAt{0, -350};
  // Both move while the menu shows.
  float grew = 0.0f, rose = 0.0f;
  for (int i = 0; i < 180; ++i) {
    game.Frames(1);
    grew = std::max(grew, trade->LocalScale().x - tradeScale.x);
    rose =
        std::max(rose, pop->GetComponent<engine::RectTransform>()->AnchoredPosition().y - popAt.y);
  }
  EXPECT_GT(grew, 0.05f);
  EXPECT_GT(rose, 15.0f);
  // Leave the menu at different moments of the loops; each return starts from rest.
  for (int visit = 0; visit < 6; ++visit) {
    SCOPED_TRACE(visit);
    game.Wait(0.4 + 0.13 * visit);  // the fade ends, and the loops run on
    game.Tap("PopModeButton");
    game.Wait(0.7);
    ASSERT_EQ(game.Dump()["screen"], "pop");
    game.Wait(0.29 * visit);
    game.Tap("HomeBtn");
    for (int i = 0; i < 120 && !game.IsActive("MainMenuCanvas"); ++i)
      game.Frames(1);
    ASSERT_TRUE(game.IsActive("MainMenuCanvas"));
    EXPECT_EQ(trade->LocalScale(), tradeScale);
    EXPECT_EQ(pop->GetComponent<engine::RectTransform>()->AnchoredPosition(), popAt);
  }
}

TEST(Liveliness, TheClaimButtonShakesOnTheWinPanel) {
  GameFixture game;
  game.AcceptConsent();
  game.Tap("TradeModeButton");
  game.Wait(1.0);
  auto* claim = game.Find("ClaimButton")->GetComponent<engine::RectTransform>();
  const engine::Vec2 rest = claim->AnchoredPosition();  // as the panel's builder placed it
  ViewManager::Instance()->WinGame(50);
  game.Frames(1);
  ASSERT_TRUE(game.IsActive("ClaimButton"));
  float left = 0.0f;
  for (int i = 0; i < 150; ++i) {  // one shake and most of the pause after it
    game.Frames(1);
    left = std::min(left, claim->AnchoredPosition().x - rest.x);
    ASSERT_EQ(claim->AnchoredPosition().y, rest.y);
  }
  EXPECT_LT(left, -10.0f);                                  // a horizontal shake of 15
  EXPECT_NEAR(claim->AnchoredPosition().x, rest.x, 1e-3f);  // resting between shakes
}

TEST(Liveliness, AnalyticsStartsAtBoot) {
  GameFixture game;
  EXPECT_NE(game.Find("Managers")->GetComponent<Analyticsobject>(), nullptr);
  game.Frames(1);
  auto& sdk = game.GetScene().Get<engine::analytics::AnalyticsSdk>();
  sdk.WaitForPendingWork();
  EXPECT_TRUE(sdk.IsAnalyticsCollectionEnabled());
}

}  // namespace
}  // namespace toyswap
