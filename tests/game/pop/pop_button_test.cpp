// The pop shelf's buttons on the real game: the lock state by lock and owned count, and a
// tap that places a board or buys a locked pop-it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopGameHelpers.h"
#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/pop/PopButton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

// One pop button made from the game's own template, its pieces set to a known state.
struct ButtonUnderTest {
  // Needs a live ViewManager, since its instance is used unchecked, so each test runs frames or
  // enters the pop screen first. Everything is put into a state that configuring should visibly
  // alter: a lock or price tag that goes away, a "before" text or empty icon that gets replaced,
  // can only be the button's own doing.
  explicit ButtonUnderTest(GameFixture& game) {
    ViewManager* view = ViewManager::Instance();
    root = game.GetScene().Instantiate(view->PopItBtnPrefab, view->PopsScorllerContent.Get());
    button = root->GetComponent<PopButton>();
    for (auto* piece : {&button->CountNotification, &button->PriceLock, &button->LockIndicator})
      piece->Get()->SetActive(true);
    // Must follow the loop above, which has just switched the badge on along with the two lock
    // pieces.
    button->CountNotification.Get()->SetActive(false);
    button->PricreText.Get()->SetText("before");
    button->ReceiveText.Get()->SetText("before");
    button->CurrencyIcon.Get()->SetSprite(nullptr);
  }
  bool Shown(const engine::Ref<engine::GameObject>& piece) const {
    return piece.Get()->ActiveSelf();
  }
  // Nothing here destroys the made button, so a test that builds several leaves them side by side
  // under the shelf's content.
  engine::GameObject* root;
  PopButton* button;
};

TEST(PopButton, ShowsTheLockByLockTypeAndOwnedCount) {
  GameFixture game;
  game.Frames(1);
  const TradableScriptable& model = PriceManager::Instance()->Pops().front();
  const auto coin = ViewManager::Instance()->CoinSprite;
  // With no coin sprite a locked row would expect the same null icon the button starts with, and
  // the icon check would prove nothing.
  ASSERT_NE(coin, nullptr);
  struct Case {
    LockType lock;
    int owned;
    bool locked;     // lock mark and price tag shown, coin, price and "UNLOCK" written
    bool untouched;  // every lock element left as it was
  } cases[] = {
      {LockType::None, 0, false, false},           {LockType::None, 3, false, false},
      {LockType::Coins, 1, false, false},          {LockType::Ads, 5, false, false},
      {LockType::Coins, 0, true, false},           {LockType::Ads, 0, true, false},
      {LockType::Coins, -2, true, false},          {static_cast<LockType>(7), 0, false, true},
      {static_cast<LockType>(-1), 4, false, true},
  };
  // Ownership means a count above zero: Coins with 1 opens, Coins with 0 or -2 stays locked.
  // LockType::None is open even with 0 owned. The values 7 and -1 match no lock type, and there
  // the owned count, 0 or 4, makes no difference either.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "lock " << static_cast<int>(c.lock) << ", owned " << c.owned);
    // A copy, so that the lock, price and index set for this row never reach the catalogue's own
    // record.
    TradableScriptable record = model;
    record.Lock = c.lock;
    record.Price = 345;
    // The index ends up in the identifier: 9 gives "PopsShape9" below.
    record.IndexInCategory = 9;
    ButtonUnderTest b(game);
    // The badge starts shown here, to see that even the unlocked rows hide it.
    b.button->CountNotification.Get()->SetActive(true);
    b.button->ConfigureButton(&record, c.owned, true);
    // The picture, the identifier and the board are bound whatever the lock.
    EXPECT_EQ(b.button->ItemId(), "PopsShape9");
    for (auto* image :
         {&b.button->StandingImage, &b.button->DraggableImage, &b.button->DraggableShadow})
      EXPECT_EQ(image->Get()->GetSprite(), record.TradableSprite);
    // An unknown lock leaves even the badge shown, as it was switched on just before configuring.
    // These rows skip the checks below, which would take locked == false to mean that the lock is
    // hidden.
    if (c.untouched) {
      EXPECT_TRUE(b.Shown(b.button->LockIndicator));
      EXPECT_TRUE(b.Shown(b.button->PriceLock));
      EXPECT_TRUE(b.Shown(b.button->CountNotification));
      EXPECT_EQ(b.button->CurrencyIcon.Get()->GetSprite(), nullptr);
      EXPECT_EQ(b.button->PricreText.Get()->GetText(), "before");
      EXPECT_EQ(b.button->ReceiveText.Get()->GetText(), "before");
      continue;
    }
    EXPECT_EQ(b.Shown(b.button->LockIndicator), c.locked);
    EXPECT_EQ(b.Shown(b.button->PriceLock), c.locked);
    EXPECT_FALSE(b.Shown(b.button->CountNotification));
    // Opening a button only hides pieces. The icon and both texts are written for locked rows
    // alone, so an open one keeps its null icon and "before".
    EXPECT_EQ(b.button->CurrencyIcon.Get()->GetSprite(), c.locked ? coin : nullptr);
    EXPECT_EQ(b.button->PricreText.Get()->GetText(), c.locked ? "345" : "before");
    EXPECT_EQ(b.button->ReceiveText.Get()->GetText(), c.locked ? "UNLOCK" : "before");
  }
}

TEST(PopButton, RefreshShowsTheCurrentCountAndNeedsTheEconomy) {
  GameFixture game;
  game.Frames(1);
  PriceManager* pm = PriceManager::Instance();
  const TradableScriptable* star = pm->ShapePops[2];
  // The item has to start out locked, or the refresh would have no change to show.
  ASSERT_EQ(star->Lock, LockType::Coins);
  ButtonUnderTest b(game);
  b.button->ConfigureButton(star, 0, true);
  ASSERT_TRUE(b.Shown(b.button->LockIndicator));
  EXPECT_FALSE(b.button->CanUse());
  // The button is not told of this piece. Configured with a count of 0, it can open only if the
  // refresh asks the economy for the count anew.
  pm->AddTradedIdem(ItemId(*star));  // one piece comes from elsewhere
  b.button->RefreshButton();
  EXPECT_FALSE(b.Shown(b.button->LockIndicator));
  EXPECT_TRUE(b.button->CanUse());

  // A button never configured has no economy manager: a refresh does nothing.
  ButtonUnderTest fresh(game);
  fresh.button->RefreshButton();
  // The constructor switched the lock on, so finding it still on shows that the refresh returned
  // without touching it.
  EXPECT_TRUE(fresh.Shown(fresh.button->LockIndicator));
  EXPECT_FALSE(fresh.button->CanUse());
}

TEST(PopButton, TapBuysALockedPopItAndTheNextTapPlacesIt) {
  GameFixture game;
  pop_play::EnterPopScreen(game);
  pop_play::EnsureClips(game);
  PriceManager* pm = PriceManager::Instance();
  ViewManager* view = ViewManager::Instance();
  const TradableScriptable* star = pm->ShapePops[2];
  ASSERT_EQ(star->Lock, LockType::Coins);
  ASSERT_EQ(pm->DoesUserOwnItem("PopsShape2"), 0);
  const int coins = pm->GetCoins();
  // The purchase branch needs the full price in hand; with less, the tap would open the no-coins
  // pop-up instead.
  ASSERT_GE(coins, star->Price);
  engine::GameObject* circleBoard = view->PopToy.Get();
  PopButton* button = pop_play::ShelfButton("PopsShape2");
  ASSERT_NE(button, nullptr);

  // The shot list keeps growing, so its length now marks where this tap's sounds begin.
  const std::size_t before = pop_play::Shots(game).size();
  game.TapAt(pop_play::PointOf(button));
  EXPECT_EQ(pm->GetCoins(), coins - star->Price);
  // One purchase grants the record's whole award, which need not be a single piece.
  EXPECT_EQ(pm->DoesUserOwnItem("PopsShape2"), star->AmountAwarded);
  // The purchase chimes once.
  EXPECT_EQ(pop_play::ShotsOf(game, "Get", before), 1u);
  EXPECT_EQ(pop_play::ShotsOf(game, "Pick", before), 0u);
  EXPECT_FALSE(button->LockIndicator.Get()->ActiveSelf());
  EXPECT_FALSE(button->PriceLock.Get()->ActiveSelf());
  EXPECT_FALSE(button->CountNotification.Get()->ActiveSelf());
  EXPECT_EQ(view->PopToy.Get(), circleBoard);  // bought, not placed yet

  const std::size_t bought = pop_play::Shots(game).size();
  game.TapAt(pop_play::PointOf(button));
  EXPECT_EQ(pop_play::Pop(game)["board"], "PopsShape2");
  EXPECT_EQ(pm->GetCoins(), coins - star->Price);  // placing is free
  // Picking an owned board has its own sound, not the purchase's.
  EXPECT_EQ(pop_play::ShotsOf(game, "Pick", bought), 1u);
  EXPECT_EQ(pop_play::ShotsOf(game, "Get", bought), 0u);
}

TEST(PopButton, TooFewCoinsOpenThePopUpAndChangeNothing) {
  GameFixture game;
  pop_play::EnterPopScreen(game);
  pop_play::EnsureClips(game);
  PriceManager* pm = PriceManager::Instance();
  // Adds a negative amount to land on exactly 10 whatever the start: from 500 coins it adds -490.
  pm->AddCoins(-pm->GetCoins() + 10);
  PopButton* button = pop_play::ShelfButton("PopsShape3");
  ASSERT_NE(button, nullptr);
  const std::size_t before = pop_play::Shots(game).size();
  game.TapAt(pop_play::PointOf(button));
  EXPECT_TRUE(game.IsActive("PopUpNoCoins"));
  EXPECT_EQ(pm->GetCoins(), 10);
  EXPECT_EQ(pm->DoesUserOwnItem("PopsShape3"), 0);
  EXPECT_TRUE(button->LockIndicator.Get()->ActiveSelf());
  for (std::size_t i = before; i < pop_play::Shots(game).size(); ++i)
    EXPECT_NE(pop_play::Shots(game)[i].Clip, "Get");
  // A refused purchase also leaves the board in play as it was on entering the screen.
  EXPECT_EQ(pop_play::Pop(game)["board"], "PopsShape0");
}

TEST(PopButton, FreePopItPlacesItsBoardOnTheFirstTap) {
  GameFixture game;
  pop_play::EnterPopScreen(game);
  PopButton* heart = pop_play::ShelfButton("PopsShape1");
  ASSERT_NE(heart, nullptr);
  // Already open without a purchase, which is why a single tap is enough to place the board.
  EXPECT_FALSE(heart->LockIndicator.Get()->ActiveSelf());
  game.TapAt(pop_play::PointOf(heart));
  EXPECT_EQ(pop_play::Pop(game)["board"], "PopsShape1");
  EXPECT_EQ(PriceManager::Instance()->DoesUserOwnItem("PopsShape1"), 3);  // nothing spent
}

}  // namespace
}  // namespace toyswap
