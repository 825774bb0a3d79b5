// The rating prompt: what each rating stores and opens, when the prompt goes away, the
// feedback form's two ways out, and a close that only hides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/prompts/RateUsPopUp.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/system/OpenAddress.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/SceneParts.h"
#include "support/game/BuiltScene.h"

namespace toyswap {
namespace {

// The prompt the game builds: inactive until something opens it, its form hidden at
// scale 0.
struct PromptScene {
  static testing_support::BuiltScene::Options Parts() {
    testing_support::BuiltScene::Options o;
    o.parts = {BuildPrompts};
    return o;
  }
  PromptScene()
      : game(Parts()),
        store(&game.Store()),
        opener(&game.Opener()),
        root(game.GetScene().Find("RateUsCanvas")),
        prompt(root->GetComponent<RateUsPopUp>()),
        background(prompt->Background.Get()),
        panel(prompt->ThePopUp.Get()),
        form(prompt->Feedback.Get()),
        ref(root),
        link(prompt->RatingLink) {}
  // Opens the prompt the way the menu does, and lets the opening end.
  void Open() {
    root->SetActive(true);
    game.Wait(0.5);
  }
  bool Alive() const { return ref.Get() != nullptr; }
  bool Answered() const { return store->CopyOfFlushed()->GetInt("SpecialRate") == 1; }

  testing_support::BuiltScene game;
  engine::MemoryStore* store;
  engine::RecordingAddressOpener* opener;
  engine::GameObject* root;
  RateUsPopUp* prompt;
  engine::Image* background;
  engine::GameObject* panel;
  engine::GameObject* form;
  engine::Ref<engine::GameObject> ref;
  std::string link;  // the settings' rating link
};

constexpr engine::Vec3 kShown{1, 1, 1};
constexpr engine::Vec3 kHidden{0, 0, 0};

TEST(RateUsPopUp, OpensWithTheDimAndThePanel) {
  PromptScene p;
  p.panel->SetActive(false);  // as a close that only hides leaves it
  p.root->SetActive(true);
  p.game.Frames(1);
  EXPECT_TRUE(p.panel->ActiveSelf());
  EXPECT_TRUE(p.background->Object()->ActiveSelf());
  EXPECT_GT(p.background->Alpha(), 0.0f);  // fading in from 0...
  EXPECT_LT(p.background->Alpha(), 0.1f);
  EXPECT_LT(p.panel->LocalScale().x, 0.2f);  // ...and growing from 0
  p.game.Wait(0.4);
  EXPECT_FLOAT_EQ(p.background->Alpha(), 0.5f);
  EXPECT_EQ(p.panel->LocalScale(), kShown);
}

TEST(RateUsPopUp, RatingsStoreOpenAndCloseAsTheirStarsSay) {
  struct Case {
    int stars;
    bool answered;
    bool opensLink;
    bool destroyed;  // 0.4 s later
  };
  const Case cases[] = {{1, false, false, false},
                        {3, false, false, false},
                        {4, true, true, true},
                        {5, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    PromptScene p;
    ASSERT_FALSE(p.link.empty());
    p.Open();
    p.prompt->RateUSWith(c.stars);
    EXPECT_EQ(p.Answered(), c.answered);
    EXPECT_EQ(p.opener->Opened(),
              c.opensLink ? std::vector<std::string>{p.link} : std::vector<std::string>{});
    p.game.Frames(23);
    EXPECT_TRUE(p.Alive());
    p.game.Frames(1);  // the closing (or the switch to the form) takes 0.4 s
    EXPECT_EQ(p.Alive(), !c.destroyed);
    if (!c.destroyed) {
      // The form has taken the panel's place over the dimmed background.
      EXPECT_TRUE(p.form->ActiveInHierarchy());
      EXPECT_EQ(p.form->LocalScale(), kShown);
      EXPECT_EQ(p.panel->LocalScale(), kHidden);
      EXPECT_FLOAT_EQ(p.background->Alpha(), 0.5f);
    }
  }
}

// Sent, the form records the answer and the prompt goes for good; closed unsent, it
// records nothing and only hides, so that the stars can be given later in the run.
TEST(RateUsPopUp, TheFeedbackFormsTwoWaysOut) {
  struct Case {
    const char* way;
    bool send;
    bool answered;
  };
  for (const Case& c : {Case{"send", true, true}, Case{"close", false, false}}) {
    SCOPED_TRACE(c.way);
    PromptScene p;
    p.Open();
    p.prompt->RateUSWith(2);
    p.game.Wait(0.5);
    if (c.send) {
      p.prompt->SendFeedback();
    } else {
      p.prompt->OpenCloseGiveUsFeedback(false);
    }
    EXPECT_EQ(p.Answered(), c.answered);
    p.game.Frames(23);
    ASSERT_TRUE(p.Alive());
    EXPECT_GT(p.form->LocalScale().x, 0.0f);
    EXPECT_LT(p.background->Alpha(), 0.05f);
    p.game.Frames(1);
    EXPECT_EQ(p.Alive(), !c.send);
    EXPECT_TRUE(p.opener->Opened().empty());
    EXPECT_EQ(p.store->HasKey("SpecialRate"), c.answered);
    if (c.send) continue;
    EXPECT_FALSE(p.form->ActiveSelf());
    EXPECT_FALSE(p.panel->ActiveSelf());
    p.prompt->ShowPopUp();  // the menu's entry, later
    p.game.Wait(0.5);
    EXPECT_EQ(p.panel->LocalScale(), kShown);
    p.prompt->RateUSWith(5);
    EXPECT_TRUE(p.Answered());
    EXPECT_EQ(p.opener->Opened(), std::vector<std::string>{p.link});
  }
}

// Where the platform has no store for the link (a page in a browser), five stars thank
// the player, open nothing, and close the prompt for good a moment later.
TEST(RateUsPopUp, WithoutAStoreTheStarsAreThankedAndNothingOpens) {
  PromptScene p;
  ASSERT_TRUE(engine::AddressPolicy::IsStoreLink(p.link));
  p.opener->SetOpensStoreLinks(false);
  p.Open();
  p.prompt->RateUSWith(5);
  EXPECT_TRUE(p.Answered());
  EXPECT_TRUE(p.prompt->IsLeaving());
  EXPECT_EQ(p.prompt->Question.Get()->GetText(), RateUsPopUp::kThanks);
  p.game.Wait(RateUsPopUp::kThanksSeconds - 0.05);
  EXPECT_EQ(p.panel->LocalScale(), kShown) << "the thanks stay a moment";
  p.game.Wait(0.5);
  EXPECT_FALSE(p.Alive());
  EXPECT_TRUE(p.opener->Opened().empty());
}

TEST(RateUsPopUp, AClosingThatOnlyHidesCanBeOpenedAgain) {
  PromptScene p;
  p.ref = p.root;
  p.Open();
  p.prompt->HidePopUp(false);
  p.game.Wait(0.45);
  ASSERT_TRUE(p.Alive());
  EXPECT_TRUE(p.root->ActiveSelf());
  EXPECT_FALSE(p.panel->ActiveSelf());
  EXPECT_FALSE(p.background->Object()->ActiveSelf());
  EXPECT_FALSE(p.store->HasKey("SpecialRate"));
  p.prompt->ShowPopUp();
  p.game.Wait(0.45);
  EXPECT_TRUE(p.panel->ActiveSelf());
  EXPECT_EQ(p.panel->LocalScale(), kShown);
  EXPECT_FLOAT_EQ(p.background->Alpha(), 0.5f);
}

TEST(RateUsPopUp, OnItsWayOutForGoodItTakesNoMoreAnswers) {
  PromptScene p;
  p.ref = p.root;
  p.Open();
  const int flushes = p.store->FlushCount();  // the managers' own, at the start
  p.prompt->RateUSWith(5);
  p.game.Frames(6);
  p.prompt->RateUSWith(5);     // a second tap on the star
  p.prompt->HidePopUp(false);  // the close button, too late
  p.prompt->OpenCloseGiveUsFeedback(true);
  EXPECT_EQ(p.opener->Opened().size(), 1u);
  p.game.Frames(18);  // still 0.4 s after the first tap
  EXPECT_FALSE(p.Alive());
  EXPECT_EQ(p.store->FlushCount(), flushes + 1) << "the answer is written once";
}

}  // namespace
}  // namespace toyswap
