// The trade shelf's buttons on the real game: the owned and for-sale faces for each kind of
// lock, buying by a tap, and the one click listener a button keeps.
#include <gtest/gtest.h>

#include "game/economy/PriceManager.h"
#include "game/shelf/ShelfPlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace toyswap {
namespace {

using testing::ShelfPlay;

struct Face {
  bool owned;
  std::string count;  // the badge, on the owned face
  std::string price;  // on the for-sale face
  std::string receive;
};

void ExpectFace(ShelfPlay& play, const std::string& id, const Face& f) {
  SCOPED_TRACE(id);
  TradableBtn* b = play.Shelf(id);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->CountNotification->ActiveSelf(), f.owned);
  EXPECT_EQ(b->LockIndicator->ActiveSelf(), !f.owned);
  EXPECT_EQ(b->PriceLock->ActiveSelf(), !f.owned);
  if (f.owned) {
    EXPECT_EQ(b->HasAmountText->GetText(), f.count);
  } else {
    EXPECT_EQ(b->PricreText->GetText(), f.price);
    EXPECT_EQ(b->ReceiveText->GetText(), f.receive);
    EXPECT_EQ(b->CurrencyIcon->GetSprite(), play.View()->CoinSprite);
  }
  EXPECT_EQ(b->StandingImage->GetSprite(), b->Data()->TradableSprite);
  EXPECT_EQ(b->DraggableImage->GetSprite(), b->Data()->TradableSprite);
  EXPECT_EQ(b->DraggableShadow->GetSprite(), b->Data()->TradableSprite);
}

TEST(ShelfButton, FacesByLockAndOwnedCount) {
  ShelfPlay play;
  PriceManager* pm = PriceManager::Instance();
  // A free toy the player has given away entirely is offered for coins like the others.
  for (int i = 0; i < 3; ++i)
    pm->TradedIdem("Popit1");
  play.View()->GenerateToys(1);
  play.View()->GenerateToys(0);
  play.game.Wait(1.0);
  ExpectFace(play, "Popit0", {true, "3", "", ""});          // None, owned 3
  ExpectFace(play, "Popit1", {false, "", "60", "GET 1"});   // None, owned 0
  ExpectFace(play, "Popit2", {false, "", "100", "GET 1"});  // Coins
  ExpectFace(play, "Popit4", {false, "", "240", "GET 1"});  // Ads: sold for coins too
  play.View()->GenerateToys(2);
  play.game.Wait(1.0);
  ExpectFace(play, "Spinners0", {true, "3", "", ""});
  ExpectFace(play, "Spinners4", {false, "", "220", "GET 1"});
}

TEST(ShelfButton, ATapBuysAToyForSaleAndNothingElse) {
  ShelfPlay play;
  PriceManager* pm = PriceManager::Instance();
  play.game.Tap("ScorllerContent/Popit0");  // owned: nothing happens
  EXPECT_EQ(pm->GetCoins(), 200);
  EXPECT_EQ(pm->DoesUserOwnItem("Popit0"), 3);
  play.game.Tap("ScorllerContent/Popit2");  // 100 coins for one piece
  EXPECT_EQ(pm->GetCoins(), 100);
  EXPECT_EQ(pm->DoesUserOwnItem("Popit2"), 1);
  ExpectFace(play, "Popit2", {true, "1", "", ""});
  EXPECT_TRUE(play.Shelf("Popit2")->CanUse());
  play.game.Tap("ScorllerContent/Popit2");  // now owned: no second purchase
  EXPECT_EQ(pm->GetCoins(), 100);
  play.game.Tap("ScorllerContent/Popit3");  // 160 coins: more than the player has
  EXPECT_EQ(pm->GetCoins(), 100);
  EXPECT_EQ(pm->DoesUserOwnItem("Popit3"), 0);
  ExpectFace(play, "Popit3", {false, "", "160", "GET 1"});
}

TEST(ShelfButton, AnotherConfigurationAddsNoSecondListener) {
  ShelfPlay play;
  TradableBtn* b = play.Shelf("Popit2");
  engine::Button* button = b->Object()->GetComponent<engine::Button>();
  const std::size_t listeners = button->OnClick.Count();
  b->RefreshButton();
  b->ConfigureButton(b->Data(), 0, false);
  EXPECT_EQ(button->OnClick.Count(), listeners);
  play.game.Tap("ScorllerContent/Popit2");
  EXPECT_EQ(PriceManager::Instance()->GetCoins(), 100);  // bought once
}

}  // namespace
}  // namespace toyswap
