// The rating prompt played from the main menu: a high rating goes to the store's rating
// page, a low one to the feedback form, "not now" keeps the prompt for later; and the
// consent screen's terms button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/PointerDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/system/OpenAddress.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

constexpr const char* kRatingLink = "market://details?id=com.example.toyswap";

const std::vector<std::string>& Opened(GameFixture& game) {
  auto* opener =
      dynamic_cast<engine::RecordingAddressOpener*>(game.GetScene().Find<engine::AddressOpener>());
  EXPECT_NE(opener, nullptr);
  static const std::vector<std::string> none;
  return opener ? opener->Opened() : none;
}

bool Answered(GameFixture& game) {
  return game.NextRunStore()->GetInt("SpecialRate") == 1;
}

// On the main menu with the rating prompt open.
void OpenPrompt(GameFixture& game) {
  game.AcceptConsent();
  game.Tap("RateButton");
  game.Wait(0.5);
  ASSERT_TRUE(game.IsActive("RateUsCanvas/ThePopUp"));
}

TEST(RatingPrompt, FiveStarsOpenTheStoresRatingPageAndTheEntryGoes) {
  GameFixture game;
  OpenPrompt(game);
  // The menu behind cannot be pressed through the dim (touched above the card).
  game.TapAt({540, 1860});
  EXPECT_EQ(game.Dump()["screen"], "menu");
  game.Tap("Star5");
  EXPECT_EQ(Opened(game), std::vector<std::string>{kRatingLink});
  EXPECT_TRUE(Answered(game));
  game.Wait(0.4);
  EXPECT_EQ(game.Find("RateUsCanvas"), nullptr);
  EXPECT_FALSE(game.IsActive("RateButton"));
  // The menu works again.
  game.Tap("PopModeButton");
  game.Wait(0.7);
  EXPECT_EQ(game.Dump()["screen"], "pop");
}

TEST(RatingPrompt, TwoStarsOpenTheFormWhoseTextGoesNowhere) {
  GameFixture game;
  OpenPrompt(game);
  game.Tap("Star2");
  EXPECT_FALSE(Answered(game));
  game.Wait(0.5);
  ASSERT_TRUE(game.IsActive("Feedback"));
  EXPECT_EQ(game.Find("ThePopUp")->LocalScale(), (engine::Vec3{0, 0, 0}));  // under the form
  auto* field = game.Find("FeedbackField")->GetComponent<engine::InputField>();
  EXPECT_TRUE(field->IsFocused());  // ready for typing as soon as the form opens
  const std::string words = "more spinners please";
  game.GetScene().Get<engine::PointerDevice>().PushText(words);
  game.Frames(2);
  EXPECT_EQ(field->Text(), words);
  game.Tap("SendFeedbackButton");
  EXPECT_TRUE(Answered(game));
  game.Wait(0.4);
  EXPECT_EQ(game.Find("RateUsCanvas"), nullptr);
  EXPECT_TRUE(Opened(game).empty());
  const std::unique_ptr<engine::MemoryStore> kept = game.NextRunStore();
  for (const std::string& key : kept->Keys()) {
    EXPECT_EQ(kept->GetString(key).find("spinners"), std::string::npos) << key;
  }
}

TEST(RatingPrompt, NotNowHidesThePromptUntilTheEntryIsPressedAgain) {
  GameFixture game;
  OpenPrompt(game);
  game.Tap("LaterButton");
  game.Wait(0.45);
  EXPECT_FALSE(game.IsActive("RateUsCanvas/ThePopUp"));
  EXPECT_FALSE(game.IsActive("RateUsCanvas/Background"));
  EXPECT_FALSE(game.Store().HasKey("SpecialRate"));
  game.Tap("RateButton");
  game.Wait(0.45);
  EXPECT_TRUE(game.IsActive("RateUsCanvas/ThePopUp"));
  // Closing the form without sending records nothing; the entry stays, and the stars
  // can still be given, unlit again.
  game.Tap("Star3");
  game.Wait(0.45);
  game.Tap("FeedbackCloseButton");
  game.Wait(0.45);
  EXPECT_FALSE(game.IsActive("RateUsCanvas/Feedback"));
  EXPECT_FALSE(game.IsActive("RateUsCanvas/Background"));
  EXPECT_FALSE(game.Store().HasKey("SpecialRate"));
  EXPECT_TRUE(Opened(game).empty());
  ASSERT_TRUE(game.IsActive("RateButton"));
  game.Tap("RateButton");
  game.Wait(0.45);
  EXPECT_TRUE(game.IsActive("RateUsCanvas/ThePopUp"));
  EXPECT_EQ(game.Find("Star1")->GetComponent<engine::Image>()->GetSprite(),
            game.Find("Star5")->GetComponent<engine::Image>()->GetSprite());
  game.Tap("Star5");
  EXPECT_EQ(game.Store().GetInt("SpecialRate"), 1);
  EXPECT_EQ(Opened(game).size(), 1u);
}

TEST(ConsentScreen, TheTermsButtonOpensTheTermsPage) {
  GameFixture game;
  game.Frames(1);
  game.Tap("TermsButton");
  EXPECT_EQ(Opened(game), std::vector<std::string>{"https://example.com/toyswap/terms"});
  EXPECT_EQ(game.Dump()["screen"], "consent");
}

}  // namespace
}  // namespace toyswap
