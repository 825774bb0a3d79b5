/*
 * Plays rewarded ads over a one-button game screen and checks that the overlay takes the touches,
 * counts down and goes away again. OverlayScene puts the ad service, the overlay and the button
 * into one headless scene and loads an ad, so a test can start at Show. Taps and waits then move
 * the scene on by frames, while two counters tell whether a tap reached the game and whether the
 * ad paid.
 */
#include "platform/ads/AdOverlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "InstantAds.h"
#include "platform/ads/Ads.h"
#include "platform/input/PointerScript.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/HeadlessGame.h"

namespace {

using testing_support::HeadlessGame;

// A game screen with one full-screen button under the overlay, and an ad ready to show.
struct OverlayScene {
  HeadlessGame game;
  // Members initialise in declaration order: the game must exist before its scene is taken, and
  // the ad service joins the scene before the overlay is created.
  engine::Scene& scene = game.GetScene();
  engine::Ads& ads;
  engine::AdOverlay* overlay;
  std::shared_ptr<engine::RewardedAd> ad;
  int rewards = 0;
  int gameClicks = 0;

  OverlayScene()
      : ads(scene.Emplace<engine::Ads>(scene, ads_test::InstantConfig())),
        overlay(engine::AdOverlay::Create(scene)) {
    {
      engine::Scene::BuildScope build(scene);
      engine::GameObject* screen = scene.CreateObject("GameCanvas");
      screen->AddComponent<engine::RectTransform>();
      screen->AddComponent<engine::Canvas>()->SetSortOrder(10);
      engine::GameObject* b = scene.CreateObject("GameButton", screen);
      auto* rect = b->AddComponent<engine::RectTransform>();
      rect->SetAnchors({0, 0}, {1, 1});
      rect->SetOffsets({0, 0}, {0, 0});
      b->AddComponent<engine::Image>();
      b->AddComponent<engine::Button>()->OnClick.Add([this] { ++gameClicks; });
    }
    // Even with zero delays, initialising and loading each need a frame to complete. The first
    // frame must come before Load, because a load requested before the service is ready fails.
    ads.Initialize({});
    game.Frames(1);
    ad = ads.CreateRewardedAd("unit-1");
    ad->SetOnUserEarnedReward([this](const engine::adsdk::Reward&) { ++rewards; });
    ad->Load({});
    game.Frames(1);
  }

  // Runs three frames so that the scripted tap has played out before the caller checks its effect.
  // A running ad moves on by those frames too.
  void Tap(engine::Vec2 at) {
    scene.Get<engine::PointerScript>().Tap(at);
    game.Frames(3);
  }
  engine::Vec2 CloseButtonCentre() const {
    return overlay->CloseButtonObject()
        ->GetComponent<engine::RectTransform>()
        ->ScreenRect()
        .Center();
  }
};

TEST(AdOverlay, CoversTheGameCountsDownAndOffersCloseOnlyAtTheEnd) {
  OverlayScene s;
  EXPECT_FALSE(s.overlay->IsShown());
  s.Tap({540, 960});
  EXPECT_EQ(s.gameClicks, 1);

  ASSERT_TRUE(s.ad->Show());
  s.game.Frames(1);
  EXPECT_TRUE(s.overlay->IsShown());
  EXPECT_EQ(s.overlay->CountdownText(), "Reward in 3");
  EXPECT_FALSE(s.overlay->IsCloseButtonShown());
  std::vector<engine::Canvas*> canvases;
  engine::Canvas::CollectInDrawOrder(s.scene, canvases);
  ASSERT_FALSE(canvases.empty());
  EXPECT_EQ(canvases.back()->Object()->Name(), "AdCanvas");

  // Touches during the ad reach neither the game nor the hidden close button.
  const engine::Vec2 closeAt = s.CloseButtonCentre();
  s.Tap(closeAt);
  s.Tap({100, 100});
  EXPECT_EQ(s.gameClicks, 1);
  EXPECT_TRUE(s.ads.IsShowing());

  // The show and the taps took 7 frames; 2.2 s later, 0.7 s are left.
  s.game.Wait(2.2);
  EXPECT_EQ(s.overlay->CountdownText(), "Reward in 1");
  EXPECT_FALSE(s.overlay->IsCloseButtonShown());
  s.game.Wait(0.8);
  EXPECT_TRUE(s.overlay->IsCloseButtonShown());
  EXPECT_EQ(s.overlay->CountdownText(), "Reward earned");
  s.game.Frames(1);
  EXPECT_EQ(s.rewards, 1);

  // The closing tap must not fall through to the button underneath: the next tap brings gameClicks
  // to 2, so this one added nothing.
  s.Tap(closeAt);
  EXPECT_FALSE(s.ads.IsShowing());
  EXPECT_FALSE(s.overlay->IsShown());
  s.Tap({540, 960});
  EXPECT_EQ(s.gameClicks, 2);
  EXPECT_EQ(s.rewards, 1);
}

TEST(AdOverlay, TheScriptsCloseHidesItWithoutAReward) {
  OverlayScene s;
  ASSERT_TRUE(s.ad->Show());
  s.game.Wait(1.0);
  EXPECT_TRUE(s.ads.Close());
  EXPECT_FALSE(s.overlay->IsShown());
  // Closed at 1 s and then left for 3 s more, the scene passes the 3 s mark at which the reward
  // would have come.
  s.game.Wait(3.0);
  EXPECT_EQ(s.rewards, 0);
  // Shown again, it starts over with the close button hidden.
  auto next = s.ads.CreateRewardedAd("unit-1");
  next->Load({});
  s.game.Frames(1);
  ASSERT_TRUE(next->Show());
  EXPECT_TRUE(s.overlay->IsShown());
  EXPECT_FALSE(s.overlay->IsCloseButtonShown());
  EXPECT_EQ(s.overlay->CountdownText(), "Reward in 3");
}

}  // namespace
