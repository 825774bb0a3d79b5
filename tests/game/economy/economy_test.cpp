/*
 * Checks the toy economy from the bottom up: item identifiers, the cipher for stored text, the
 * JSON forms of the profile and of a trade under way, then the manager that holds coins and owned
 * items, and last the catalogue parser. The manager's tests build an Economy, which puts a memory
 * store into a headless scene, and then call Make or MakeDefault, during which the manager loads
 * or creates its profile. Anything that load should find or report, such as seeded store entries
 * or a log capture, therefore has to be in place before Make. Saved state is checked by reading
 * the store back through the same cipher and JSON reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/economy/Catalogue.h"
#include "game/economy/PriceManager.h"
#include "game/economy/Profile.h"
#include "game/economy/QuorvaneAES.h"
#include "game/economy/TradeInProgress.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "support/HeadlessGame.h"

namespace toyswap {
namespace {

using testing_support::HeadlessGame;
// Sixteen characters long, as are the other keys in these tests, so a wrong-key case fails on the
// key's content and not on its length.
constexpr const char* kKey = "mockquiltbarnfog";

// The defaults give a record that costs 10, awards 1 and scores 1, so a test spells out only the
// values it depends on. The identifier comes from category and index alone; two records that share
// both are duplicates.
TradableScriptable Record(Category c, int index, LockType lock, int price = 10, int award = 1,
                          int score = 1) {
  TradableScriptable t;
  t.ToyCategory = c;
  t.IndexInCategory = index;
  t.Lock = lock;
  t.Price = price;
  t.AmountAwarded = award;
  t.TradeScore = score;
  return t;
}

// A scene with a memory store and one economy manager over a small catalogue.
struct Economy {
  // Takes a store filled beforehand, or makes an empty one. The raw pointer is taken before the
  // move, because the scene owns the store afterwards; it may be used only as long as this Economy
  // lives.
  explicit Economy(std::unique_ptr<engine::MemoryStore> owned = nullptr) {
    if (!owned) owned = std::make_unique<engine::MemoryStore>();
    store = owned.get();
    game.GetScene().Provide<engine::KeyValueStore>(std::move(owned));
  }
  // The catalogue and the key are set while the build scope is still open. Tests read the loaded
  // profile as soon as this returns, without running a frame, so both must be in place before the
  // scope closes.
  PriceManager* Make(std::vector<TradableScriptable> toys, std::vector<TradableScriptable> pops) {
    engine::Scene& s = game.GetScene();
    engine::Scene::BuildScope build(s);
    auto* pm = s.CreateObject("Economy")->AddComponent<PriceManager>();
    pm->SetCatalogue(std::move(toys), std::move(pops));
    pm->ProfileKey = kKey;
    return pm;
  }
  // Covers the three lock types. In a new profile the unlocked Popit0 and PopsShape0 start with 3
  // owned, while PlushToys3 (Coins) and Spinners1 (Ads) start with 0. The wallet tests reach the
  // plush as Toys()[1], so the order matters.
  PriceManager* MakeDefault() {
    return Make({Record(Category::Popit, 0, LockType::None),
                 Record(Category::PlushToys, 3, LockType::Coins, 50, 2),
                 Record(Category::Spinners, 1, LockType::Ads)},
                {Record(Category::PopsShape, 0, LockType::None)});
  }
  HeadlessGame game;
  engine::MemoryStore* store;
};

// These identifiers are the keys under which owned amounts are saved, so a changed spelling would
// no longer match existing profiles. A negative index is written with its sign and not refused.
TEST(ItemId, CategoryNameThenIndex) {
  EXPECT_EQ(ItemId(Category::PlushToys, 12), "PlushToys12");
  EXPECT_EQ(ItemId(Category::PopsShape, 0), "PopsShape0");
  EXPECT_EQ(ItemId(Category::Popit, 7), "Popit7");
  EXPECT_EQ(ItemId(Category::FidgetCubes, 7), "FidgetCubes7");
  EXPECT_EQ(ItemId(Category::Popit, -3), "Popit-3");
}

// The fixed stored text pins cipher, mode, padding and base64 together: if any of them changed,
// profiles already saved could not be read. Decryption leaves the padding on the text, which is
// why the tests compare a prefix or strip control characters before parsing.
TEST(QuorvaneAES, KnownVectorBothWaysAndPadding) {
  const std::string plain = R"({"Coins":200,"TradableItems":[],"FinisedGame":false})";
  const std::string stored =
      "pgQuQhcHbBBHjmtqaJJyAu+SZr2UfyP+ghQtrZl/sQ3zobnQHGW3GUcC1RQXayCJH62j0dWMMsgB+uqsNZdFPQ==";
  EXPECT_EQ(QuorvaneAES::AesEncrypt(plain, kKey), stored);
  const std::string back = QuorvaneAES::AesDecrypt(stored, kKey);
  ASSERT_EQ(back.size(), 64u);  // 52 bytes of text and 12 padding bytes of value 12
  EXPECT_EQ(back.substr(0, plain.size()), plain);
  EXPECT_EQ(back.back(), '\x0c');
  // Empty text stays empty in both directions; it does not become a block made only of padding.
  EXPECT_EQ(QuorvaneAES::AesEncrypt("", kKey), "");
  EXPECT_EQ(QuorvaneAES::AesDecrypt("", kKey), "");
  // A whole block of 16 bytes of text gets a whole block of padding.
  EXPECT_EQ(
      QuorvaneAES::AesDecrypt(QuorvaneAES::AesEncrypt(std::string(16, 'a'), kKey), kKey).size(),
      32u);
  EXPECT_FALSE(QuorvaneAES::TryAesDecrypt(stored, "wrongwrongwrong!"));
  EXPECT_FALSE(QuorvaneAES::TryAesDecrypt("not base64!", kKey));
}

// The key names, FinisedGame included, are part of the saved format. The reader ignores unknown
// keys and fills in missing ones, so renaming Coins would silently turn an old balance into 200.
TEST(Profile, JsonFormIsCompactAndOrdered) {
  Profile p;
  p.TradableItems = {{"Popit0", 3}, {"PopsShape1", 0}};
  EXPECT_EQ(ProfileToJson(p), R"({"Coins":200,"TradableItems":[{"ID":"Popit0","OwnedAmount":3},)"
                              R"({"ID":"PopsShape1","OwnedAmount":0}],"FinisedGame":false})");
  const auto back = ProfileFromJson(ProfileToJson(p));
  ASSERT_TRUE(back.profile);
  EXPECT_EQ(back.profile->TradableItems.size(), 2u);
  EXPECT_EQ(back.profile->TradableItems[1].ID, "PopsShape1");
}

// Plain identifiers are written without the JSON library; the text must be the library's
// own, byte for byte, whatever the identifiers, the counts and the flag hold.
TEST(Profile, JsonFormIsTheLibrarysForEveryProfile) {
  // The reference form: compact, keys in insertion order, everything beyond ASCII escaped, and
  // broken UTF-8 replaced instead of throwing.
  const auto library = [](const Profile& p) {
    // Made an array explicitly, because a default value would be null and an empty item list would
    // then print as null and not as [].
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const CostElement& e : p.TradableItems)
      items.push_back({{"ID", e.ID}, {"OwnedAmount", e.OwnedAmount}});
    nlohmann::ordered_json root = {
        {"Coins", p.Coins}, {"TradableItems", items}, {"FinisedGame", p.FinisedGame}};
    return root.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
  };
  // The rows go from identifiers that need no escaping, with the extreme counts, to those that do:
  // quote, backslash, control characters, DEL, a two-byte letter and a sequence cut short. DEL
  // matters here because the library escapes it when it writes pure ASCII.
  const std::vector<CostElement> idTable[] = {
      {},
      {{"Popit0", 0}, {"FidgetCubes5", INT_MAX}, {"PopsOther3", INT_MIN}},
      {{"", 1}, {" ~!#$%&'()*+,-./:;<=>?@[]^_`{|}", -1}},
      {{"quote\"in", 2}},
      {{"back\\slash", 2}},
      {{"tab\tand\nnewline", 3}},
      {{"del\x7f", 4}},
      {{"caf\xc3\xa9", 5}},
      {{"broken\xc3", 6}},
  };
  for (const auto& ids : idTable) {
    for (const bool finished : {false, true}) {
      Profile p;
      // The coin value rides on the flag, so the lowest int is covered without another loop.
      p.Coins = finished ? INT_MIN : 200;
      p.TradableItems = ids;
      p.FinisedGame = finished;
      EXPECT_EQ(ProfileToJson(p), library(p));
    }
  }
}

// The same for the trade under way: plain identifiers are written without the library, in
// its own form; any other identifier in either pile still takes its escaping, and every
// form reads back as the trade it was.
TEST(TradeInProgress, JsonFormIsTheLibrarysForEveryTrade) {
  // Differs from the profile's reference in two ways. Plain json sorts its keys, so they come out
  // as Accepted, BotToys, Reward, Table whatever the order here, and text beyond ASCII is written
  // as raw UTF-8, not escaped.
  const auto library = [](const TradeInProgress& t) {
    const nlohmann::json doc = {
        {"Table", t.Table}, {"Accepted", t.Accepted}, {"BotToys", t.BotToys}, {"Reward", t.Reward}};
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  // Used for both piles, so a plain pile also meets one that needs escaping: 7 x 7 pairs with 4
  // rewards make 196 trades. Popit0 appears twice in one row because a pile may hold the same toy
  // more than once.
  const std::vector<std::string> idTable[] = {
      {},
      {"Popit0"},
      {"Popit0", "FidgetCubes5", "PlushToys12", "Popit0"},
      {"", " ~!#$%&'()*+,-./:;<=>?@[]^_`{|}"},
      {"quote\"in", "back\\slash"},
      {"tab\tand\nnewline", "del\x7f"},
      {"caf\xc3\xa9", "bad\xff"},
  };
  for (const auto& table : idTable) {
    for (const auto& bot : idTable) {
      for (const std::int32_t reward : {0, 150, INT_MAX, INT_MIN}) {
        TradeInProgress t;
        t.Table = table;
        t.BotToys = bot;
        t.Accepted = reward != 0;
        t.Reward = reward;
        const std::string json = TradeToJson(t);
        EXPECT_EQ(json, library(t));
        // The byte 0xff is not UTF-8 and is written as the replacement character, so such an
        // identifier cannot read back as it was. Those trades are compared only with the library's
        // text.
        const bool valid = std::none_of(bot.begin(), bot.end(),
                                        [](const std::string& id) { return id == "bad\xff"; }) &&
                           std::none_of(table.begin(), table.end(),
                                        [](const std::string& id) { return id == "bad\xff"; });
        if (valid) {
          // A reward below nothing (only an edited file has one) reads as 0.
          TradeInProgress read = t;
          read.Reward = std::max(reward, 0);
          EXPECT_EQ(TradeFromJson(json), read) << json;
        }
      }
    }
  }
}

// Missing and wrong are treated differently: an absent field takes its default, but a present
// field of the wrong type or range rejects the whole profile. 4294967296 is 2^32, which a plain
// cast to 32 bits would turn into 0 coins, and 1.5 is refused, not rounded.
TEST(Profile, ReaderDefaultsMissingIgnoresUnknownRejectsWrongTypes) {
  const auto partial = ProfileFromJson(R"({"Extra":1,"TradableItems":[{"ID":"A"}]})");
  ASSERT_TRUE(partial.profile);
  EXPECT_EQ(partial.profile->Coins, 200);
  EXPECT_EQ(partial.profile->TradableItems[0].OwnedAmount, 0);
  for (const char* bad :
       {R"([1,2])", R"({"Coins":"lots"})", R"({"Coins":1.5})", R"({"Coins":4294967296})",
        R"({"TradableItems":{}})", R"({"TradableItems":[{"ID":7}]})", R"({"FinisedGame":0})",
        R"({"TradableItems":[{"ID":"A","OwnedAmount":-9999999999}]})", "{"}) {
    EXPECT_FALSE(ProfileFromJson(bad).profile) << bad;
  }
}

TEST(PriceManager, FirstRunGeneratesAndStoresTheProfileEncrypted) {
  Economy e;
  PriceManager* pm = e.MakeDefault();
  EXPECT_EQ(pm->GetCoins(), 200);
  EXPECT_EQ(pm->DoesUserOwnItem("Popit0"), 3);
  EXPECT_EQ(pm->DoesUserOwnItem("PlushToys3"), 0);
  EXPECT_EQ(pm->DoesUserOwnItem("Spinners1"), 0);
  EXPECT_EQ(pm->DoesUserOwnItem("PopsShape0"), 3);
  // The Toys come first and then the Pops, each in catalogue order. The decrypted text still ends
  // in padding, hence the comparison of only its beginning.
  const std::string stored = e.store->GetString("PlayerProfile");
  const std::string json = QuorvaneAES::AesDecrypt(stored, kKey);
  const std::string expected =
      R"({"Coins":200,"TradableItems":[{"ID":"Popit0","OwnedAmount":3},{"ID":"PlushToys3",)"
      R"("OwnedAmount":0},{"ID":"Spinners1","OwnedAmount":0},{"ID":"PopsShape0","OwnedAmount":3}],)"
      R"("FinisedGame":false})";
  ASSERT_GE(json.size(), expected.size());
  EXPECT_EQ(json.substr(0, expected.size()), expected);
  EXPECT_GE(e.store->FlushCount(), 1);
}

TEST(PriceManager, ProfileSurvivesARestart) {
  // Declared outside the block so the saved data outlives the first game. Only flushed data is
  // copied, so a change that was set but never flushed would be missing after the restart.
  std::unique_ptr<engine::MemoryStore> kept;
  {
    Economy e;
    PriceManager* pm = e.MakeDefault();
    pm->AddCoins(55);
    const TradableScriptable plush = pm->Toys()[1];
    pm->BuyItem(plush);
    kept = e.store->CopyOfFlushed();
  }
  Economy again(std::move(kept));
  PriceManager* pm = again.MakeDefault();
  // 200 + 55 - 50 = 205, and the one purchase awarded 2.
  EXPECT_EQ(pm->GetCoins(), 205);
  EXPECT_EQ(pm->DoesUserOwnItem("PlushToys3"), 2);
}

TEST(PriceManager, WalletRules) {
  Economy e;
  PriceManager* pm = e.MakeDefault();
  int raised = 0;
  pm->OnCoinChanged.Add([&] { ++raised; });
  const TradableScriptable& plush = pm->Toys()[1];  // 50 coins, awards 2

  // 200 - 150 leaves 50, which tests the boundary: a balance equal to the price is enough.
  pm->AddCoins(-150);  // exactly the price left
  EXPECT_TRUE(pm->CanUserAfford(50));
  bool ran = false;
  EXPECT_TRUE(pm->BuyItem(plush, [&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(pm->GetCoins(), 0);
  EXPECT_EQ(pm->DoesUserOwnItem("PlushToys3"), 2);  // AmountAwarded, not 1
  EXPECT_EQ(raised, 2);                             // the spend, and the purchase's spend

  EXPECT_FALSE(pm->BuyItem(plush));  // no coins: nothing changes
  EXPECT_EQ(pm->DoesUserOwnItem("PlushToys3"), 2);
  // The price is 0, so the empty wallet could pay it; the refusal comes from the item not being in
  // the profile.
  TradableScriptable missing = Record(Category::FidgetCubes, 9, LockType::Coins, 0);
  EXPECT_FALSE(pm->BuyItem(missing));

  // The return value is the amount left after the trade. It stops at 0, and an unknown identifier
  // gives 0 as well.
  EXPECT_EQ(pm->TradedIdem("Spinners1"), 0);  // stays at 0
  EXPECT_EQ(pm->TradedIdem("Nothing5"), 0);
  pm->AddCoins(-10);
  EXPECT_EQ(pm->GetCoins(), -10);  // only BuyItem checks first
}

TEST(PriceManager, CoinsSaturateInsteadOfOverflowing) {
  Economy e;
  PriceManager* pm = e.MakeDefault();
  pm->AddCoins(INT_MAX);
  pm->AddCoins(INT_MAX);
  EXPECT_EQ(pm->GetCoins(), INT_MAX);
  // The steps from INT_MAX are -1, then INT_MIN by clamping, then INT_MIN again. The second and
  // third additions would overflow a plain int.
  pm->AddCoins(INT_MIN);
  pm->AddCoins(INT_MIN);
  pm->AddCoins(INT_MIN);
  EXPECT_EQ(pm->GetCoins(), INT_MIN);
  // A negative price pays the buyer. The next line brings the balance to -1, and -1 - INT_MIN is
  // exactly INT_MAX, but negating the price as an int first would overflow.
  TradableScriptable freebie = Record(Category::Popit, 0, LockType::None, INT_MIN);
  pm->AddCoins(INT_MAX);
  EXPECT_TRUE(pm->BuyItem(freebie));
  EXPECT_EQ(pm->GetCoins(), INT_MAX);
}

// The two entries start at 3 (None) and 0 (Coins). Adding raises them to 4 and 1, while the lookup
// and the result of TradedIdem come from the first entry, which drops from 4 to 3.
TEST(PriceManager, DuplicateIdentifiersFirstEntryWinsButAddRaisesAll) {
  Economy e;
  PriceManager* pm = e.Make(
      {Record(Category::Popit, 1, LockType::None), Record(Category::Popit, 1, LockType::Coins)},
      {});
  EXPECT_EQ(pm->DoesUserOwnItem("Popit1"), 3);
  pm->AddTradedIdem("Popit1");
  EXPECT_EQ(pm->PlayerProfile().TradableItems[0].OwnedAmount, 4);
  EXPECT_EQ(pm->PlayerProfile().TradableItems[1].OwnedAmount, 1);
  EXPECT_EQ(pm->TradedIdem("Popit1"), 3);
}

TEST(PriceManager, SortArrayAndTheBotsDraw) {
  // Starts before the manager is built, because the complaints about misplaced records are logged
  // during Make.
  engine::ScopedLogCapture log;
  Economy e;
  PriceManager* pm = e.Make(
      {Record(Category::Popit, 0, LockType::None),
       Record(Category::PopsAnimals, 5, LockType::None),  // wrong array
       Record(Category::Spinners, 0, LockType::None), Record(Category::Popit, 1, LockType::None)},
      {Record(Category::PlushToys, 2, LockType::None)});  // wrong array
  EXPECT_EQ(log.Count("Category Does not exist please add it"), 2);
  EXPECT_EQ(pm->Popits.size(), 2u);
  EXPECT_EQ(pm->Spinners.size(), 1u);
  EXPECT_TRUE(pm->AnimalPops.empty());
  EXPECT_TRUE(pm->Plushes.empty());
  EXPECT_EQ(pm->DoesUserOwnItem("PopsAnimals5"), 3);  // the profile still has it
  // The draw reaches every record of Toys, the last one too, and never beyond.
  std::vector<int> seen(4, 0);
  // If the four records are equally likely, the chance of missing one in 600 draws is about 4 x
  // 0.75^600, practically nil. The misplaced record counts too, as it is still in Toys.
  for (int i = 0; i < 600; ++i) {
    // The draw returns a pointer into the manager's own Toys, so subtracting the start gives the
    // index. The range check has to stop the test before that index is used on seen.
    const auto at = pm->GetRandomElementForBot() - pm->Toys().data();
    ASSERT_TRUE(at >= 0 && at < 4) << at;
    ++seen[static_cast<std::size_t>(at)];
  }
  for (int n : seen)
    EXPECT_GT(n, 0);
}

// Both managers are built in one scene. The first stays the instance; the second drops its
// component, while the object that carried it lives on.
TEST(PriceManager, SecondManagerRemovesOnlyItself) {
  Economy e;
  PriceManager* first = e.MakeDefault();
  PriceManager* second = e.MakeDefault();
  EXPECT_EQ(PriceManager::Instance(), first);
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_FALSE(second->Object()->IsDestroyed());
}

// Stored texts that cannot be read: the game starts with a fresh profile and keeps the
// unreadable text aside, with one log line.
TEST(PriceManager, UnreadableProfilesAreKeptAsideAndReplaced) {
  // Valid in everything but the key. Its 5 coins differ from the 200 of a fresh profile, so the
  // balance shows which one is in use.
  const std::string goodJsonWrongKey = QuorvaneAES::AesEncrypt(
      R"({"Coins":5,"TradableItems":[],"FinisedGame":false})", "otherkeyotherkey");
  const struct {
    const char* name;
    std::string stored;
  } cases[] = {
      {"not base64", "this is not base64!"},
      {"not whole blocks", "AAAAAAAAAAAAAAAAAAAAAAAA"},
      {"wrong key", goodJsonWrongKey},
      {"not json", QuorvaneAES::AesEncrypt("hello there", kKey)},
      {"wrong types", QuorvaneAES::AesEncrypt(R"({"Coins":"many"})", kKey)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto seeded = std::make_unique<engine::MemoryStore>();
    seeded->SetString("PlayerProfile", c.stored);
    engine::ScopedLogCapture log;
    Economy e(std::move(seeded));
    PriceManager* pm = e.MakeDefault();
    EXPECT_EQ(pm->GetCoins(), 200);
    EXPECT_EQ(e.store->GetString("PlayerProfile.unreadable"), c.stored);
    EXPECT_EQ(log.Count("cannot be read"), 1);
    // The main entry must hold the new profile by now, or the next start would meet the same
    // unreadable text again.
    EXPECT_NE(e.store->GetString("PlayerProfile"), c.stored);
  }
}

// A start that cannot read the profile plays on with the newest profile kept aside that it
// reads (a start with another key put the player's own there and began a new one); the
// unreadable one is kept as well, and nothing readable is ever replaced by a fresh start.
TEST(PriceManager, AnUnreadableProfileGivesWayToTheNewestReadableOneKeptAside) {
  // The profiles differ only in their coins, so the balance alone tells which one was picked up.
  // The expected 77 and 30 also differ from the 200 of a fresh start.
  const auto profile = [](int coins, const char* key = kKey) {
    return QuorvaneAES::AesEncrypt(
        R"({"Coins":)" + std::to_string(coins) + R"(,"TradableItems":[],"FinisedGame":false})",
        key);
  };
  const std::string otherKey = profile(200, "otherkeyotherkey");
  const struct {
    const char* name;
    // A list and not a map, because the first entry has to be PlayerProfile: the check on
    // keptUnder compares with stored[0].
    std::vector<std::pair<std::string, std::string>> stored;  // key, text
    int coins;
    // The first free name is used: with the plain name, .2 and .3 taken it is .4, even though .11
    // exists. The newest is found by number, so 11 beats 3 although it sorts before 2 as text, and
    // the suffix x is not a number, so its 40 coins are ignored.
    const char* keptUnder;  // where the unreadable profile goes
  } cases[] = {
      {"a start with another key kept the player's aside",
       {{"PlayerProfile", otherKey}, {"PlayerProfile.unreadable", profile(77)}},
       77,
       "PlayerProfile.unreadable.2"},
      {"the newest readable one wins; unreadable ones are passed over",
       {{"PlayerProfile", "damaged"},
        {"PlayerProfile.unreadable", profile(10)},
        {"PlayerProfile.unreadable.2", profile(20)},
        {"PlayerProfile.unreadable.3", otherKey},
        {"PlayerProfile.unreadable.11", profile(30)},
        {"PlayerProfile.unreadable.x", profile(40)}},
       30,
       "PlayerProfile.unreadable.4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto seeded = std::make_unique<engine::MemoryStore>();
    for (const auto& [key, text] : c.stored)
      seeded->SetString(key, text);
    engine::ScopedLogCapture log;
    Economy e(std::move(seeded));
    PriceManager* pm = e.MakeDefault();
    EXPECT_EQ(pm->GetCoins(), c.coins);
    EXPECT_EQ(log.Count("is played on"), 1);
    EXPECT_EQ(e.store->GetString(c.keptUnder), c.stored[0].second);
    for (const auto& [key, text] : c.stored) {
      // The main entry is left out because it has been rewritten; the copies kept aside must stay
      // exactly as they were, the one now played included.
      if (key != "PlayerProfile") {
        EXPECT_EQ(e.store->GetString(key), text) << key;
      }
    }
    // The recovered profile is written back to the main entry under the current key.
    const auto plain = QuorvaneAES::TryAesDecrypt(e.store->GetString("PlayerProfile"), kKey);
    ASSERT_TRUE(plain);
    // Padding bytes have values 1 to 16, all control characters, so stripping those removes the
    // padding before parsing. The JSON itself loses nothing, since it is compact and escapes such
    // characters inside strings.
    EXPECT_EQ(ProfileFromJson(StripControlCharacters(*plain)).profile->Coins, c.coins);
  }
}

TEST(Catalogue, TheShippedCatalogueLoadsAndFitsTheGame) {
  const std::string content = std::string(TOYSWAP_SOURCE_DIR) + "/content";
  const CatalogueLoad load = LoadCatalogue(content + "/catalogue.json", "");
  ASSERT_TRUE(load.catalogue) << load.error;
  // Lower bounds, so records can be added to the content without touching this test.
  EXPECT_GE(load.catalogue->Toys.size(), 24u);
  EXPECT_GE(load.catalogue->Pops.size(), 9u);
}

TEST(Catalogue, BadRecordsNameTheFileAndTheRecord) {
  // Wraps the records as Toys beside an empty Pops and returns only the error, which is empty on
  // success. The file name is just a label for messages, as the text is passed in directly.
  const auto err = [](const std::string& records) {
    return ParseCatalogue(R"({"Toys":[)" + records + R"(],"Pops":[]})", "cat.json", "").error;
  };
  // The valid baseline. The bad records below change one thing each, so the expected message can
  // be traced to that change; listed twice, this record clashes with itself as Popit0.
  const std::string ok =
      R"({"name":"A","sprite":"a.svg","category":"Popit","index":0,"tradeScore":1,"lock":"None","price":5,"amountAwarded":1})";
  EXPECT_EQ(err(ok), "");
  EXPECT_NE(
      err(R"({"name":"B","sprite":"b.svg","category":"Popit","index":0,"tradeScore":1,"lock":"None","price":"5","amountAwarded":1})")
          .find("cat.json: Toys[0] \"B\" \"price\" must be a whole number"),
      std::string::npos);
  EXPECT_NE(err(ok + "," + ok).find("same identifier"), std::string::npos);
  EXPECT_NE(
      err(R"({"name":"C","sprite":"../x.svg","category":"Popit","index":1,"tradeScore":1,"lock":"None","price":5,"amountAwarded":1})")
          .find("outside the sprites folder"),
      std::string::npos);
  EXPECT_NE(
      err(R"({"name":"D","sprite":"d.svg","category":"Robots","index":1,"tradeScore":1,"lock":"None","price":5,"amountAwarded":1})")
          .find("unknown category"),
      std::string::npos);
  // Faults outside any record are reported too: text that is not JSON still names the file, and a
  // missing array is named by its key.
  EXPECT_NE(ParseCatalogue("not json", "cat.json", "").error.find("cat.json"), std::string::npos);
  EXPECT_NE(ParseCatalogue(R"({"Toys":[]})", "cat.json", "").error.find("\"Pops\""),
            std::string::npos);
}

}  // namespace
}  // namespace toyswap
