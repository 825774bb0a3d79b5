// The spine of the game, played whole: the first run, the consent gate, the screen
// actions behind the fade, the game reset, and the end of a trade game.
#include <gtest/gtest.h>

#include "game/trade/TableLayout.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "game/economy/PriceManager.h"
#include "game/economy/QuorvaneAES.h"
#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/TradeTableManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;
// Sixteen characters, which is exactly one AES-128 key. The hex key in the Interop test spells the
// same bytes, so the two have to change together.
constexpr const char* kKey = "mockquiltbarnfog";

// A table toy of the item, made from the table's own toy template and put under a holder
// the way the table does it.
void PutToy(engine::Scene& scene, engine::GameObject* holder, const std::string& id) {
  // The owned counts stay as they are: a toy put down here was not taken from the shelf, so a test
  // that sees it returned finds the count above where it started.
  engine::GameObject* toy =
      scene.Instantiate(TradeTableManager::Instance()->DropObject, holder, true);
  toy->SetName(id);
  // GetIncrementLayers moves its counter on with each call, so toys put down one after another get
  // different layers.
  toy->GetComponent<InstatiatedSprite>()->InitiateItem(
      nullptr, ViewManager::Instance()->GetIncrementLayers(), id);
}

// The expected JSON is built by hand from the item lists and compared as text, so the order of
// items, the key spelling and the lack of spaces all count.
TEST(FirstRun, ProfileIsGeneratedAndStoredEncrypted) {
  GameFixture game;
  game.Frames(1);
  PriceManager* pm = PriceManager::Instance();
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(pm->GetCoins(), 200);
  std::string expected = R"({"Coins":200,"TradableItems":[)";
  bool firstItem = true;
  for (const auto* array : {&pm->Toys(), &pm->Pops()}) {
    for (const TradableScriptable& t : *array) {
      // A fresh profile holds three of each unlocked item. Locked ones are still listed, with an
      // amount of 0.
      const int owned = t.Lock == LockType::None ? 3 : 0;
      EXPECT_EQ(pm->DoesUserOwnItem(ItemId(t)), owned) << ItemId(t);
      expected += std::string(firstItem ? "" : ",") + R"({"ID":")" + ItemId(t) +
                  R"(","OwnedAmount":)" + std::to_string(owned) + "}";
      firstItem = false;
    }
  }
  expected += R"(],"FinisedGame":false})";
  const std::string stored = game.NextRunStore()->GetString("PlayerProfile");
  const std::string plain = QuorvaneAES::AesDecrypt(stored, kKey);
  // AesDecrypt leaves the PKCS#7 padding on, and its last byte tells how many bytes to cut: text 5
  // bytes short of a block ends in five bytes of value 5, and text that fills its last block gets
  // 16 more.
  const std::size_t pad = static_cast<unsigned char>(plain.back());
  EXPECT_EQ(plain.substr(0, plain.size() - pad), expected);
  EXPECT_EQ(game.Find("Coins")->GetComponent<engine::Text>() != nullptr, true);
}

// Three runs, each in its own scope so that one game is torn down before the next is built. The
// second starts from the store the first leaves, which shows that the consent itself was kept.
TEST(Consent, GatesTheMenuUntilAcceptedAndOnlyOnce) {
  std::unique_ptr<engine::MemoryStore> next;
  {
    GameFixture game;
    game.Frames(2);
    EXPECT_EQ(game.Dump()["screen"], "consent");
    EXPECT_FALSE(game.IsActive("MainMenuCanvas"));
    game.Tap("TermsButton");  // opens the terms; accepts nothing
    EXPECT_EQ(game.Dump()["screen"], "consent");
    EXPECT_FALSE(game.Store().HasKey("userAgreedGDPR"));
    game.Tap("AcceptButton");
    EXPECT_EQ(game.Dump()["screen"], "menu");
    EXPECT_EQ(game.Store().GetInt("userAgreedGDPR"), 1);
    // Taken while the game is still alive, since the fixture and its own store end with this
    // scope.
    next = game.NextRunStore();
  }
  {
    GameFixture::Options o;
    o.store = std::move(next);
    GameFixture again(std::move(o));
    again.Frames(1);  // the menu opens before the first frame is drawn
    EXPECT_EQ(again.Dump()["screen"], "menu");
    EXPECT_FALSE(again.IsActive("ConsentCanvas"));
  }
  {
    auto odd = std::make_unique<engine::MemoryStore>();
    odd->SetInt("userAgreedGDPR", 2);  // only exactly 1 counts
    GameFixture::Options o;
    o.store = std::move(odd);
    GameFixture third(std::move(o));
    third.Frames(1);
    EXPECT_EQ(third.Dump()["screen"], "consent");
  }
}

TEST(ScreenActions, TradeGameBehindTheFade) {
  GameFixture game;
  game.AcceptConsent();
  ViewManager* view = ViewManager::Instance();
  game.Tap("TradeModeButton");
  // The fade is up at once and the screen changes only at full black, 0.25 s in.
  EXPECT_TRUE(game.IsActive("FadeObject"));
  EXPECT_EQ(game.Dump()["screen"], "menu");
  // The waits add up from the tap: 0.2 s is short of full black at 0.25 s, the next 0.1 s passes
  // it, and the 0.35 s after that reaches 0.65 s, when the fade object is gone.
  game.Wait(0.2);
  EXPECT_EQ(game.Dump()["screen"], "menu");
  game.Wait(0.1);
  EXPECT_EQ(game.Dump()["screen"], "trade");
  EXPECT_TRUE(game.IsActive("TradeTable"));
  EXPECT_TRUE(game.IsActive("HomeBtn"));
  EXPECT_TRUE(game.IsActive("CoinsCanvas"));
  EXPECT_TRUE(game.IsActive("FadeObject"));
  game.Wait(0.35);
  EXPECT_FALSE(game.IsActive("FadeObject"));
  // The reset left the player's buttons dimmed and untouchable, the slider balanced.
  for (const char* name : {"UserAccept", "UserRefuse", "UserAdd"}) {
    engine::GameObject* b = game.Find(name);
    EXPECT_EQ(b->GetComponent<engine::SpriteRenderer>()->GetColor(),
              (engine::Color{1, 1, 1, 0.5f}));
    EXPECT_FALSE(b->GetComponent<engine::BoxCollider2D>()->Enabled());
  }
  EXPECT_EQ(game.Dump()["slider"], 0.5);
  // Asking for a layer also advances it by two, so these two lines depend on their order and on
  // nothing having asked since the reset.
  EXPECT_EQ(view->GetIncrementLayers(), 3);
  EXPECT_EQ(view->GetIncrementLayers(), 5);
  // The shelf fills one button at a time with the pop-its tab.
  game.Wait(1.0);
  EXPECT_EQ(game.Dump()["shelf"].size(), PriceManager::Instance()->Popits.size());
}

TEST(ScreenActions, GoingHomeReturnsThePlayersToysOnly) {
  GameFixture game;
  game.AcceptConsent();
  game.Tap("TradeModeButton");
  game.Wait(1.0);
  ViewManager* view = ViewManager::Instance();
  PriceManager* pm = PriceManager::Instance();
  const int before = pm->DoesUserOwnItem("Popit0");
  const int botBefore = pm->DoesUserOwnItem("Spinners0");
  PutToy(game.GetScene(), view->UserHolder.Get(), "Popit0");
  PutToy(game.GetScene(), view->UserHolder.Get(), "Popit0");
  PutToy(game.GetScene(), view->BotHolder.Get(), "Spinners0");
  view->UserHolder->SetLocalPosition({0, 3, 0});  // as the swap leaves it
  game.Tap("HomeBtn");
  game.Wait(0.7);
  EXPECT_EQ(game.Dump()["screen"], "menu");
  EXPECT_EQ(pm->DoesUserOwnItem("Popit0"), before + 2);
  EXPECT_EQ(pm->DoesUserOwnItem("Spinners0"), botBefore);
  EXPECT_EQ(view->UserHolder->ChildCount(), 0u);
  EXPECT_EQ(view->BotHolder->ChildCount(), 0u);
  EXPECT_EQ(view->UserHolder->LocalPosition(), table_layout::kUserHolder);
  EXPECT_EQ(view->BotHolder->LocalPosition(), table_layout::kBotHolder);
  // The menu shows the balance, without a way home.
  EXPECT_TRUE(game.IsActive("CoinsCanvas/CoinCounter"));
  EXPECT_FALSE(game.IsActive("HomeBtn"));
}

// WinGame and LoseGame are called directly, without the hands and the swap, so the toys still lie
// under their original holders when the trade is settled.
TEST(TradeEnd, WinCreditsTheBotsToysLoseReturnsThePlayers) {
  GameFixture game;
  game.AcceptConsent();
  game.Tap("TradeModeButton");
  game.Wait(1.0);
  ViewManager* view = ViewManager::Instance();
  PriceManager* pm = PriceManager::Instance();
  const int mine = pm->DoesUserOwnItem("Popit1");
  const int a = pm->DoesUserOwnItem("Spinners0");
  const int b = pm->DoesUserOwnItem("PlushToys1");
  PutToy(game.GetScene(), view->UserHolder.Get(), "Popit1");
  PutToy(game.GetScene(), view->BotHolder.Get(), "Spinners0");
  PutToy(game.GetScene(), view->BotHolder.Get(), "PlushToys1");
  // The counts and the home button change within this call, while the panel is checked one frame
  // later.
  view->WinGame(150);
  EXPECT_EQ(pm->DoesUserOwnItem("Spinners0"), a + 1);
  EXPECT_EQ(pm->DoesUserOwnItem("PlushToys1"), b + 1);
  EXPECT_EQ(pm->DoesUserOwnItem("Popit1"), mine);  // traded away
  EXPECT_FALSE(game.IsActive("HomeBtn"));
  game.Frames(1);
  EXPECT_TRUE(game.IsActive("WinPanel"));
  EXPECT_EQ(game.Find("EarnedText")->GetComponent<engine::Text>()->GetText(), "Earned: 150");

  GameManager::Instance()->Reset();
  game.Find("WinPanel")->SetActive(false);
  EXPECT_TRUE(game.IsActive("HomeBtn"));
  PutToy(game.GetScene(), view->UserHolder.Get(), "Popit1");
  PutToy(game.GetScene(), view->UserHolder.Get(), "Popit1");
  const int beforeLose = pm->DoesUserOwnItem("Popit1");
  view->LoseGame();
  // The Popit1 from the won round must be gone by now. Were it still under the holder, three would
  // come back instead of two.
  EXPECT_EQ(pm->DoesUserOwnItem("Popit1"), beforeLose + 2);
  EXPECT_TRUE(game.IsActive("LosePanel"));
  EXPECT_FALSE(game.IsActive("HomeBtn"));
}

// The second pass enters after a trip home has cleared the board, so it shows that a new one is
// made although the last pop data is still set.
TEST(ScreenActions, PopScreenShowsTheFirstShapeBoardOnEveryEntry) {
  GameFixture game;
  game.AcceptConsent();
  ViewManager* view = ViewManager::Instance();
  const std::string first = ItemId(*PriceManager::Instance()->ShapePops.front());
  for (int entry = 0; entry < 2; ++entry) {
    game.Tap("PopModeButton");
    game.Wait(0.7);
    EXPECT_EQ(game.Dump()["screen"], "pop");
    ASSERT_NE(view->PopToy.Get(), nullptr);
    EXPECT_EQ(ItemId(*view->LastPopData()), first);
    EXPECT_FALSE(game.IsActive("TradeTable"));
    game.Tap("HomeBtn");
    game.Wait(0.7);
    EXPECT_EQ(view->PopToy.Get(), nullptr);
    EXPECT_EQ(ItemId(*view->LastPopData()), first);  // stays set
  }
}

TEST(ScreenActions, TwoQuickFadeRequestsBothAct) {
  GameFixture game;
  game.AcceptConsent();
  int acted = 0;
  ViewManager::Instance()->FadeToBlackandOut([&] { ++acted; });
  // Three frames are well short of full black, so the second request arrives while the first
  // action is still waiting. It must neither replace that action nor be dropped.
  game.Frames(3);
  ViewManager::Instance()->FadeToBlackandOut([&] { ++acted; });
  game.Wait(1.0);
  EXPECT_EQ(acted, 2);
  EXPECT_FALSE(game.IsActive("FadeObject"));
}

// The bad text must survive unchanged under a second key, because the game goes on with a fresh
// profile of 200 coins.
TEST(Recovery, AnUnreadableProfileIsKeptAsideAndTheGameStarts) {
  auto store = std::make_unique<engine::MemoryStore>();
  store->SetString("PlayerProfile", "%%% not a profile %%%");
  GameFixture::Options o;
  o.store = std::move(store);
  // Declared before the game so that messages logged while the profile loads during start-up are
  // counted.
  engine::ScopedLogCapture log;
  GameFixture game(std::move(o));
  game.AcceptConsent();
  EXPECT_EQ(game.Dump()["coins"], 200);
  EXPECT_EQ(game.Store().GetString("PlayerProfile.unreadable"), "%%% not a profile %%%");
  EXPECT_EQ(log.Count("cannot be read"), 1);
}

// The stored form is plain AES-128-ECB with PKCS#7 and Base64: the command-line tool
// reads ours and writes one the game reads.
TEST(Interop, ProfilesTravelBothWaysThroughTheCommandLineTool) {
  const std::string hexKey = "6d6f636b7175696c746261726e666f67";  // the default key's bytes
  const std::string dir = ::testing::TempDir();
  const std::string plainFile = dir + "/toyswap_profile.json";
  const std::string cipherFile = dir + "/toyswap_profile.b64";
  const std::string json =
      R"({"Coins":777,"TradableItems":[{"ID":"Popit0","OwnedAmount":9}],"FinisedGame":true})";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // tool opens it. The later write of the cipher file relies on the same thing.
  std::ofstream(plainFile) << json;
  // With -K the key is used as given, with no salt or header in the output, and -A keeps the
  // Base64 on one line, which the getline below needs.
  const std::string enc = "openssl enc -aes-128-ecb -K " + hexKey + " -base64 -A -in " + plainFile +
                          " -out " + cipherFile;
  ASSERT_EQ(std::system(enc.c_str()), 0);
  std::string stored;
  std::getline(std::ifstream(cipherFile), stored);
  auto store = std::make_unique<engine::MemoryStore>();
  store->SetString("PlayerProfile", stored);
  GameFixture::Options o;
  o.store = std::move(store);
  GameFixture game(std::move(o));
  game.Frames(1);
  EXPECT_EQ(PriceManager::Instance()->GetCoins(), 777);
  EXPECT_EQ(PriceManager::Instance()->DoesUserOwnItem("Popit0"), 9);
  // The game's own save decrypts with the tool.
  PriceManager::Instance()->AddCoins(1);
  std::ofstream(cipherFile) << game.Store().GetString("PlayerProfile");
  const std::string dec = "openssl enc -d -aes-128-ecb -K " + hexKey + " -base64 -A -in " +
                          cipherFile + " -out " + plainFile;
  ASSERT_EQ(std::system(dec.c_str()), 0);
  std::string back;
  std::getline(std::ifstream(plainFile), back);
  // The tool strips the padding itself, so the whole text is compared. Only the coins differ from
  // what went in: the one listed item and the finished flag come back as they were.
  EXPECT_EQ(
      back,
      R"({"Coins":778,"TradableItems":[{"ID":"Popit0","OwnedAmount":9}],"FinisedGame":true})");
}

}  // namespace
}  // namespace toyswap

namespace toyswap {
namespace {

// Going home while the trade closes: the fade's action at full black must not give back
// toys that the win has just traded away (or that the loss has already returned).
TEST(ScreenActions, GoingHomeAsATradeClosesMakesNoToys) {
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "lose");
    GameFixture game;
    game.AcceptConsent();
    game.Tap("TradeModeButton");
    game.Wait(1.0);
    ViewManager* view = ViewManager::Instance();
    PriceManager* pm = PriceManager::Instance();
    const int before = pm->DoesUserOwnItem("Popit0");
    // The count is read before this line, so it stands for what the player owned with the piece on
    // the shelf. From 3 it drops to 2 here; a loss brings it back to 3 and a win leaves it at 2.
    pm->TradedIdem("Popit0");  // the piece went onto the table
    PutToy(game.GetScene(), view->UserHolder.Get(), "Popit0");
    view->GoHome();
    game.Frames(5);  // the fade is on its way to black when the trade closes
    if (win) {
      view->WinGame(50);
    } else {
      view->LoseGame();
    }
    // Carries the fade past full black, where the home action runs and finds the trade already
    // settled. A second return would show as one toy too many in either case.
    game.Wait(0.7);
    EXPECT_EQ(game.Dump()["screen"], "menu");
    EXPECT_EQ(pm->DoesUserOwnItem("Popit0"), win ? before - 1 : before);
  }
}

}  // namespace
}  // namespace toyswap
