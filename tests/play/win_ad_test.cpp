// A trade game played to a win, then the two ways the win panel pays: the rewarded
// advertisement watched to its end (tripled when pressed in the middle of the bar), and,
// with no advertisement to be had, the notice and the plain claim.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/panels/WinPanel.h"
#include "game/shelf/TradableBtn.h"
#include "game/trade/TradeTableManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenHitCenter.h"
#include "platform/ui/Text.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

// On the table above the shelf, inside the player's half (world y about 1.9).
constexpr engine::Vec2 kOnTheTable{540, 1325};

std::vector<std::string> ShotsSince(GameFixture& game, std::size_t first) {
  const auto& shots = game.GetScene().Get<engine::AudioSystem>().Recording()->Shots();
  std::vector<std::string> names;
  for (std::size_t i = first; i < shots.size(); ++i)
    names.push_back(shots[i].Clip);
  return names;
}

std::size_t ShotCount(GameFixture& game) {
  return game.GetScene().Get<engine::AudioSystem>().Recording()->Shots().size();
}

// The trade shelf's buttons of toys the player owns, best trade score first.
std::vector<TradableBtn*> OwnedShelfButtons() {
  std::vector<TradableBtn*> owned;
  engine::GameObject* content = ViewManager::Instance()->ScorllerContent.Get();
  for (engine::GameObject* child : content->Children()) {
    auto* b = child->GetComponent<TradableBtn>();
    if (b && b->Data() && PriceManager::Instance()->DoesUserOwnItem(ItemId(*b->Data())) > 0)
      owned.push_back(b);
  }
  return owned;
}

// From the first start to the win panel: into the trade screen, toys dragged onto the table
// until the player's side is worth at least the bot's, then the trade button.
void PlayToAWin(GameFixture& game) {
  game.AcceptConsent();
  game.Tap("TradeModeButton");
  game.Wait(2.0);  // the fade, and the shelf filled button by button
  TradeTableManager* table = TradeTableManager::Instance();
  ASSERT_NE(table, nullptr);
  for (int drop = 0; drop < 12; ++drop) {
    const std::vector<TradableBtn*> owned = OwnedShelfButtons();
    ASSERT_FALSE(owned.empty()) << "no toys left to put on the table";
    const auto from = engine::ScreenHitCenter(owned.front()->Object());
    ASSERT_TRUE(from.has_value());
    game.DragPoints(*from, kOnTheTable, 0.4f);
    game.Wait(2.5);  // the bot's first toy flies in after the first drop
    if (table->UserScore > 0 && table->BotScore - table->UserScore <= 0) break;
  }
  ASSERT_LE(table->BotScore - table->UserScore, 0) << "the player's side never caught up";
  game.Tap("UserAccept");
  game.Wait(3.0);  // both hands, then the piles swap
  ASSERT_TRUE(game.IsActive("WinPanel"));
  game.Wait(1.9);  // the whole show, up to the plain claim
}

float ArrowX(GameFixture& game) {
  return game.Find("WinPanel")->GetComponent<WinPanel>()->Arrow->LocalPosition().x;
}

TEST(WinPlay, TheAdWatchedToTheEndPaysTripleWhenPressedInTheMiddle) {
  GameFixture game;
  const std::size_t before = ShotCount(game);
  PlayToAWin(game);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ShotsSince(game, before).back(), "Win");
  WinPanel* panel = game.Find("WinPanel")->GetComponent<WinPanel>();
  const std::int32_t win = panel->Winnings();
  const std::int32_t coins = PriceManager::Instance()->GetCoins();
  EXPECT_EQ(game.Find("EarnedText")->GetComponent<engine::Text>()->GetText(),
            "Earned: " + std::to_string(win));

  // The tap lands two frames after it starts; the arrow moves about 15 units a frame, so
  // start it well inside the middle zone.
  for (int i = 0; i < 120 && std::abs(ArrowX(game)) > 25.0f; ++i)
    game.Frames(1);
  ASSERT_LE(std::abs(ArrowX(game)), 25.0f);
  game.Tap("AdButtonObject");
  EXPECT_EQ(game.Find("AdTextBtn")->GetComponent<engine::Text>()->GetText().substr(0, 6), "Claim ");
  engine::AdOverlay* overlay = game.Find("AdOverlay")->GetComponent<engine::AdOverlay>();
  ASSERT_TRUE(overlay->IsShown());
  // The advertisement covers everything of the game.
  std::vector<engine::Canvas*> canvases;
  engine::Canvas::CollectInDrawOrder(game.GetScene(), canvases);
  ASSERT_FALSE(canvases.empty());
  EXPECT_EQ(canvases.back()->Object()->Name(), "AdCanvas");

  game.Wait(2.0);  // the arrow sweeps on under the advertisement
  EXPECT_EQ(PriceManager::Instance()->GetCoins(), coins);
  ASSERT_TRUE(game.GetScene().Get<engine::Ads>().WatchToEnd());  // the script's "ad watch"
  game.Frames(2);
  EXPECT_FALSE(overlay->IsShown());
  EXPECT_EQ(PriceManager::Instance()->GetCoins(), coins + 3 * win);
  game.Wait(WinPanel::kLeaveSeconds);  // the card leaves with a shrink
  EXPECT_FALSE(game.IsActive("WinPanel"));
  EXPECT_TRUE(game.IsActive("HomeBtn")) << "the game reset brings the home button back";
  EXPECT_EQ(TradeTableManager::Instance()->UserScore, 0);
  // Paid at once; the counter counts up to it as the coins fly in.
  const engine::Text* counter = game.Find("Coins")->GetComponent<engine::Text>();
  EXPECT_EQ(counter->GetText(), std::to_string(coins));
  game.Wait(1.5);
  EXPECT_EQ(counter->GetText(), std::to_string(coins + 3 * win));
}

TEST(WinPlay, WithNoAdToBeHadTheNoticePopsAndThePlainClaimPays) {
  GameFixture::Options options;
  options.overrides = {"ads.fill=never"};
  GameFixture game(std::move(options));
  PlayToAWin(game);
  if (HasFatalFailure()) return;
  const std::int32_t win = game.Find("WinPanel")->GetComponent<WinPanel>()->Winnings();
  const std::int32_t coins = PriceManager::Instance()->GetCoins();

  game.Tap("AdButtonObject");
  game.Wait(0.3);
  EXPECT_GT(game.Find("AdsNotready")->LocalScale().x, 0.9f) << "the notice is up";
  EXPECT_FALSE(game.Find("AdOverlay")->GetComponent<engine::AdOverlay>()->IsShown());
  EXPECT_TRUE(game.IsActive("WinPanel"));
  game.Wait(1.0);
  EXPECT_EQ(game.Find("AdsNotready")->LocalScale().x, 0.0f) << "and gone again";
  EXPECT_EQ(PriceManager::Instance()->GetCoins(), coins);

  const std::size_t before = ShotCount(game);
  game.Tap("ClaimButton");
  EXPECT_EQ(PriceManager::Instance()->GetCoins(), coins + win);
  const std::vector<std::string> shots = ShotsSince(game, before);
  game.Wait(WinPanel::kLeaveSeconds);  // the card leaves with a shrink
  EXPECT_FALSE(game.IsActive("WinPanel"));
  EXPECT_EQ(shots, std::vector<std::string>{"Click"});
}

}  // namespace
}  // namespace toyswap
