// ArrowAnimation swings its arrow between -45 and -120 along the anchored x, starting each
// swing again from where the arrow first stood, and stops with the arrow.
#include <gtest/gtest.h>

#include "FxTestScene.h"
#include "game/fx/ArrowAnimation.h"
#include "platform/ui/Image.h"
#include "support/HeadlessGame.h"

namespace toyswap {
namespace {

TEST(ArrowAnimation, SwingsFromItsStartAndDiesWithTheArrow) {
  testing_support::HeadlessGame game;
  engine::Scene& s = game.GetScene();
  engine::RectTransform* rect = nullptr;
  engine::Image* image = nullptr;
  {
    engine::Scene::BuildScope build(s);
    rect = fx_testing::Element(s, fx_testing::Canvas(s), "Arrow", {10, 50});
    image = rect->Object()->AddComponent<engine::Image>();
    image->SetEnabled(false);
    rect->Object()->AddComponent<ArrowAnimation>();
  }
  EXPECT_TRUE(image->Enabled());
  game.Frames(24);  // 0.4 s
  EXPECT_NEAR(rect->AnchoredPosition().x, -45.0f, 1e-3f);
  game.Frames(23);
  EXPECT_NEAR(rect->AnchoredPosition().x, -120.0f, 0.5f);
  // At 0.8 s the swing starts again from where the arrow stood when the swinging began.
  game.Frames(1);
  EXPECT_NEAR(rect->AnchoredPosition().x, 10.0f, 1e-3f);
  EXPECT_EQ(rect->AnchoredPosition().y, 50.0f);
  game.Frames(24);
  EXPECT_NEAR(rect->AnchoredPosition().x, -45.0f, 1e-3f);
  EXPECT_EQ(fx_testing::LiveTweens(s), 1u);
  s.Destroy(rect->Object());
  game.Frames(1);
  EXPECT_EQ(fx_testing::LiveTweens(s), 0u);
}

}  // namespace
}  // namespace toyswap
