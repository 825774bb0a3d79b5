// The two shelves on the real game: the button-by-button fill, the tab rules and look, and
// the first-trade tutorial flag across runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/pop/PopButton.h"
#include "game/shelf/TradableBtn.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

std::vector<std::string> Names(engine::GameObject* content) {
  std::vector<std::string> names;
  for (engine::GameObject* child : content->Children())
    names.push_back(child->Name());
  return names;
}

std::vector<std::string> Ids(const std::vector<const TradableScriptable*>& list) {
  std::vector<std::string> ids;
  for (const TradableScriptable* r : list)
    ids.push_back(ItemId(*r));
  return ids;
}

// The game past the consent, on the trade screen with its first tab filled.
struct TradeScreen {
  explicit TradeScreen(GameFixture::Options o = {}) : game(std::move(o)) {
    game.AcceptConsent();
    game.Tap("TradeModeButton");
    game.Wait(1.2);
  }
  ViewManager* View() { return ViewManager::Instance(); }
  engine::GameObject* Content() { return View()->ScorllerContent.Get(); }
  GameFixture game;
};

TEST(ShelfFill, ButtonsComeOneEvery80MillisecondsInListOrder) {
  TradeScreen t;
  PriceManager* pm = PriceManager::Instance();
  EXPECT_EQ(Names(t.Content()), Ids(pm->Popits));  // named after the item each shows
  const std::vector<std::string> plush = Ids(pm->Plushes);
  ASSERT_EQ(plush.size(), 6u);
  t.View()->GenerateToys(1);
  EXPECT_EQ(Names(t.Content()), std::vector<std::string>{plush[0]});  // the first at once
  t.game.Frames(4);
  EXPECT_EQ(t.Content()->ChildCount(), 1u);
  t.game.Frames(1);  // 0.083 s
  EXPECT_EQ(t.Content()->ChildCount(), 2u);
  t.game.Frames(18);  // 0.383 s
  EXPECT_EQ(t.Content()->ChildCount(), 5u);
  t.game.Frames(1);  // 0.4 s: the sixth and last
  EXPECT_EQ(Names(t.Content()), plush);
  // Each button shows the owned count of the moment it was made.
  for (engine::GameObject* child : t.Content()->Children()) {
    TradableBtn* b = child->GetComponent<TradableBtn>();
    const int owned = pm->DoesUserOwnItem(b->ItemId());
    if (owned > 0) {
      EXPECT_EQ(b->HasAmountText->GetText(), std::to_string(owned));
    }
  }
}

TEST(ShelfTabs, TheShownTabDoesNothingAnotherStartsAfresh) {
  TradeScreen t;
  PriceManager* pm = PriceManager::Instance();
  engine::ScrollView* scroller = t.View()->Scroller.Get();
  scroller->SetHorizontalNormalizedPosition(0.6f);
  const engine::GameObject* first = t.Content()->Child(0);
  t.View()->HomeBtn->SetActive(false);
  t.View()->GenerateToys(0);  // already shown
  t.game.Frames(1);
  EXPECT_EQ(t.Content()->Child(0), first);
  EXPECT_FLOAT_EQ(scroller->HorizontalNormalizedPosition(), 0.6f);
  EXPECT_FALSE(t.View()->HomeBtn->ActiveSelf());

  t.View()->GenerateToys(1);
  EXPECT_TRUE(t.View()->HomeBtn->ActiveSelf());
  t.game.Wait(0.5);
  scroller->SetHorizontalNormalizedPosition(0.6f);
  engine::RectTransform* rect = t.Content()->GetComponent<engine::RectTransform>();
  EXPECT_LT(rect->AnchoredPosition().x, 0.0f);
  t.View()->GenerateToys(2);
  EXPECT_EQ(rect->AnchoredPosition().x, 0.0f);  // back at the start
  t.game.Wait(0.1);                             // two spinners so far
  t.View()->GenerateToys(3);
  EXPECT_EQ(Names(t.Content()), std::vector<std::string>{ItemId(*pm->FidgetCubes[0])});
  t.game.Wait(1.0);
  EXPECT_EQ(Names(t.Content()), Ids(pm->FidgetCubes));  // not a spinner among them
}

TEST(ShelfTabs, TheSelectedTabIsColouredAndDrawnFinerTheOtherShelfIsLeftAlone) {
  TradeScreen t;
  ViewManager* v = t.View();
  const engine::Color marker{0.1f, 0.2f, 0.3f, 1};
  v->ShapePopTab->SetColor(marker);
  const engine::Image* tabs[] = {v->PopTab.Get(), v->PlushTab.Get(), v->SpinnerTab.Get(),
                                 v->FidgetTab.Get()};
  for (int selected = 3; selected >= 0; --selected) {
    v->GenerateToys(selected);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(tabs[i]->GetColor(), i == selected ? v->SelectedTabColor : v->DeselectedColor);
      EXPECT_EQ(tabs[i]->PixelsPerUnitMultiplier(), i == selected ? 10.0f : 1.0f);
      // The selected tab's own art and borders keep its drawn corners the tab's shape.
      EXPECT_EQ(tabs[i]->GetSprite(), i == selected ? v->SelectedTabSprite : v->TabSprite);
      const engine::SliceBorders b = tabs[i]->GetSliceBorders();
      EXPECT_FLOAT_EQ(b.top / tabs[i]->PixelsPerUnitMultiplier(), 90.0f);
      EXPECT_FLOAT_EQ(b.left / tabs[i]->PixelsPerUnitMultiplier(), 90.0f);
    }
  }
  ASSERT_TRUE(v->SelectedTabSprite && v->TabSprite);
  EXPECT_NE(v->SelectedTabSprite, v->TabSprite);
  EXPECT_EQ(v->ShapePopTab->GetColor(), marker);
  // A tab index beyond the shelf's empties it and is remembered; the tabs stay as they are.
  v->GenerateToys(2);
  v->GenerateToys(4);
  EXPECT_EQ(t.Content()->ChildCount(), 0u);
  EXPECT_EQ(v->LastTab(), 4);
  EXPECT_EQ(tabs[2]->GetColor(), v->SelectedTabColor);
  t.game.Wait(0.5);
  EXPECT_EQ(t.Content()->ChildCount(), 0u);
}

TEST(ShelfTabs, TheResetRefillsThePopItsTabOnceInARow) {
  TradeScreen t;
  const engine::GameObject* first = t.Content()->Child(0);
  t.View()->GenerateToys(-1);  // the reset's own index: differs from 0, so it refills
  EXPECT_NE(t.Content()->Child(0), first);
  t.game.Wait(1.0);
  EXPECT_EQ(Names(t.Content()), Ids(PriceManager::Instance()->Popits));
  EXPECT_EQ(t.View()->PopTab->PixelsPerUnitMultiplier(), 10.0f);
  first = t.Content()->Child(0);
  t.View()->GenerateToys(-1);  // a second reset in a row: nothing
  t.game.Frames(2);
  EXPECT_EQ(t.Content()->Child(0), first);
}

TEST(ShelfTabs, FillingOneShelfStopsTheOtherMidFill) {
  TradeScreen t;
  t.View()->GenerateToys(1);
  t.game.Wait(0.1);
  t.View()->GeneratePops(2);
  const std::size_t plushSoFar = t.Content()->ChildCount();
  t.game.Wait(1.0);
  EXPECT_EQ(t.Content()->ChildCount(), plushSoFar);  // stopped
  EXPECT_LT(plushSoFar, PriceManager::Instance()->Plushes.size());
  EXPECT_EQ(t.View()->PopsScorllerContent->ChildCount(),
            PriceManager::Instance()->OtherPops.size());
}

TEST(Tutorial, TheFirstTradeShelfOfAnInstallationShowsTheFingerOnce) {
  std::unique_ptr<engine::MemoryStore> next;
  {
    GameFixture game;
    game.AcceptConsent();
    game.Tap("PopModeButton");  // the pop shelf never looks at the flag
    game.Wait(1.0);
    EXPECT_FALSE(game.Store().HasKey("tutorial"));
    ViewManager::Instance()->GenerateToys(4);  // an empty shelf has no first button
    EXPECT_FALSE(game.Store().HasKey("tutorial"));
    game.Tap("HomeBtn");
    game.Wait(0.7);
    game.Tap("TradeModeButton");
    game.Wait(0.3);
    EXPECT_EQ(game.Store().GetInt("tutorial"), 1);
    EXPECT_TRUE(game.IsActive("FingerTutorial"));
    next = game.NextRunStore();  // flushed
    EXPECT_EQ(next->GetInt("tutorial"), 1);
  }
  {
    GameFixture::Options o;
    o.store = std::move(next);
    TradeScreen again(std::move(o));
    EXPECT_FALSE(again.game.IsActive("FingerTutorial"));
    again.View()->GenerateToys(1);
    EXPECT_FALSE(again.game.IsActive("FingerTutorial"));
  }
}

TEST(Tutorial, AStoredZeroShowsItAnyOtherValueKeepsItSilent) {
  for (const int stored : {0, 1, 7}) {
    SCOPED_TRACE(stored);
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("tutorial", stored);
    GameFixture::Options o;
    o.store = std::move(store);
    TradeScreen t(std::move(o));
    EXPECT_EQ(t.game.IsActive("FingerTutorial"), stored == 0);
    EXPECT_EQ(t.game.Store().GetInt("tutorial"), stored == 0 ? 1 : stored);
  }
}

}  // namespace
}  // namespace toyswap
