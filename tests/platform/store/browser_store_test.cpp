/*
 * Runs BrowserStore on a page storage that is a plain map, so opening a second store on the same
 * map plays the part of a page reload. The fixture owns the map and each store reaches it through
 * its own FakeStorage, so stores share what was written but not what is still pending. The tests
 * change values, flush, then open again or look into the map directly. Some first spoil the item,
 * fail reads or refuse writes, to see what becomes of pending changes and of the text already
 * stored.
 */
#include "platform/store/BrowserStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/MemoryStore.h"

namespace engine {
namespace {

// The page's storage as a map the test can look into, make refuse writes or reads, or
// spoil.
struct Items {
  std::map<std::string, std::string, std::less<>> items;
  bool refuse = false;
  bool unreadable = false;
  // Counts attempts: Write raises it before it looks at refuse, so a refused write counts too.
  int writes = 0;
};

// Keeps a reference, not a copy: the store owns and destroys this object, while the items live on
// in the fixture for the next store to find.
class FakeStorage final : public PageStorage {
 public:
  explicit FakeStorage(Items& items) : items_(items) {}
  ReadResult Read(std::string_view name, std::string& text) const override {
    // Tested before the lookup, so even a name that is not there reads as Failed. Missing means
    // the storage answered and has no such item.
    if (items_.unreadable) return ReadResult::Failed;
    const auto it = items_.items.find(name);
    if (it == items_.items.end()) return ReadResult::Missing;
    text = it->second;
    return ReadResult::Found;
  }
  bool Write(std::string_view name, std::string_view text) override {
    ++items_.writes;
    // A refused write leaves the earlier text untouched, as a full storage would.
    if (items_.refuse) return false;
    items_.items.insert_or_assign(std::string(name), std::string(text));
    return true;
  }

 private:
  Items& items_;
};

class BrowserStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrEnabled(false); }
  void TearDown() override { Log::SetStderrEnabled(true); }
  std::unique_ptr<BrowserStore> Open() {
    return std::make_unique<BrowserStore>(std::make_unique<FakeStorage>(items_));
  }
  Items items_;
};

TEST_F(BrowserStoreTest, AReloadFindsEveryValueWithItsTypeAndBits) {
  using namespace std::string_literals;
  // The s suffix makes a std::string of the full literal length. Converting a plain literal would
  // stop at the nul and the text after it would go untested.
  const std::string awkwardText = "quote \" slash \\ nul \0 end, \u00fcn\u00efcode"s;
  // Contains slashes, which JSON may also write as \/. The search at the end of the test succeeds
  // only if they are stored unescaped.
  const std::string profile =
      "pgQuQhcHbBBHjmtqaJJyAu+SZr2UfyP+ghQtrZl/sQ3zobnQHGW3GUcC1RQXayCJH62j0dWMMsgB+uqsNZdFPQ==";
  // Values that a text form easily loses: the sign of -0.0f, a denormal, the largest float, and
  // the infinities, for which JSON has no number.
  const float floats[] = {0.1f,
                          -0.0f,
                          1e-45f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  {
    // The inner block destroys this store before the reload, so the second one can draw on nothing
    // but the map.
    auto store = Open();
    store->SetString("PlayerProfile", profile);
    store->SetInt("tutorial", 1);
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < std::size(floats); ++i)
      store->SetFloat("f" + std::to_string(i), floats[i]);
    // Kept out of the array because its bits are not compared; the reload has only to give some
    // NaN.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("text", awkwardText);
    // Set and deleted before the same flush, so the key must leave no trace.
    store->SetInt("gone", 5);
    store->DeleteKey("gone");
    ASSERT_TRUE(store->Flush());
  }
  auto again = Open();
  EXPECT_EQ(again->GetString("PlayerProfile"), profile);
  EXPECT_EQ(again->TypeOf("tutorial"), KeyValueStore::Type::Int);
  EXPECT_EQ(again->GetInt("tutorial"), 1);
  EXPECT_EQ(again->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(again->GetInt("max"), std::numeric_limits<int>::max());
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const std::string key = "f" + std::to_string(i);
    ASSERT_EQ(again->TypeOf(key), KeyValueStore::Type::Float) << key;
    // Compares bits because == takes -0.0f and 0.0f as equal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(again->GetFloat(key)),
              std::bit_cast<std::uint32_t>(floats[i]))
        << key;
  }
  EXPECT_TRUE(std::isnan(again->GetFloat("nan")));
  EXPECT_EQ(again->GetString("text"), awkwardText);
  EXPECT_FALSE(again->HasKey("gone"));
  // The profile is the same text the desktop stores, readable in the page's storage.
  EXPECT_NE(items_.items.at(std::string(BrowserStore::kItemName)).find(profile), std::string::npos);
}

// The same random writes, deletes and flushes on the browser store and on the memory store:
// what a reload finds must be what the memory store calls durable.
TEST_F(BrowserStoreTest, KeepsWhatTheFlushesKeptLikeAnyStore) {
  Random random(11);
  MemoryStore reference;
  auto store = Open();
  const std::string keys[] = {"Coins", "Music", "Effects", "PlayerProfile", "tutorial"};
  for (int step = 0; step < 400; ++step) {
    const std::string& key = keys[static_cast<std::size_t>(random.Range(0, 5))];
    // Results 0 to 3 change a key and the remaining one flushes, so about 80 of the 400 steps are
    // flushes with a few changes between them.
    switch (random.Range(0, 5)) {
      case 0:
        reference.SetInt(key, random.Range(-1000, 1000));
        // Reads the value back from the reference instead of drawing again: a second draw would
        // give the two stores different numbers.
        store->SetInt(key, reference.GetInt(key));
        break;
      case 1:
        reference.SetFloat(key, random.Range(-2.0f, 2.0f));
        store->SetFloat(key, reference.GetFloat(key));
        break;
      case 2:
        reference.SetString(key, std::to_string(random.Range(0, 99)));
        store->SetString(key, reference.GetString(key));
        break;
      case 3:
        reference.DeleteKey(key);
        store->DeleteKey(key);
        break;
      default:
        ASSERT_TRUE(reference.Flush());
        ASSERT_TRUE(store->Flush());
    }
  }
  // Changes made after the last flush are in neither of these: the copy leaves them out, and the
  // reload sees what reached the map.
  const auto durable = reference.CopyOfFlushed();
  const auto reloaded = Open();
  ASSERT_EQ(reloaded->Keys(), durable->Keys());
  for (const std::string& key : durable->Keys()) {
    ASSERT_EQ(reloaded->TypeOf(key), durable->TypeOf(key)) << key;
    // Every getter runs on every key whatever its type, so the fallbacks for a wrong type are
    // compared as well.
    EXPECT_EQ(reloaded->GetInt(key), durable->GetInt(key)) << key;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded->GetFloat(key)),
              std::bit_cast<std::uint32_t>(durable->GetFloat(key)))
        << key;
    EXPECT_EQ(reloaded->GetString(key), durable->GetString(key)) << key;
  }
}

TEST_F(BrowserStoreTest, ARefusedFlushKeepsItsChangesAndSaysSoOnce) {
  ScopedLogCapture log;
  auto store = Open();
  store->SetInt("Coins", 200);
  ASSERT_TRUE(store->Flush());
  EXPECT_TRUE(store->Flush());  // nothing pending: nothing written
  EXPECT_EQ(items_.writes, 1);

  items_.refuse = true;
  store->SetInt("Coins", 250);
  EXPECT_FALSE(store->Flush());
  // Joins the change to Coins that the failed flush left pending. Two flushes fail in a row, yet
  // the log gets one line.
  store->SetInt("tutorial", 1);
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(store->SaveFailing());
  EXPECT_EQ(log.Count("could not flush"), 1);
  EXPECT_EQ(Open()->GetInt("Coins"), 200);  // the storage still holds the last whole flush

  items_.refuse = false;
  // Nothing was set since the last failure, so this flush succeeds with the two changes that were
  // kept.
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->SaveFailing());
  EXPECT_EQ(log.Count("written again"), 1);
  const auto reloaded = Open();
  EXPECT_EQ(reloaded->GetInt("Coins"), 250);
  EXPECT_EQ(reloaded->GetInt("tutorial"), 1);
}

TEST_F(BrowserStoreTest, AnUnreadableItemIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string item(BrowserStore::kItemName);
  // In turn: no JSON, a root that is no object, no version mark, a version other than 1, and a kv
  // that is no object.
  for (const std::string spoiled :
       {"not json", "[1,2]", R"({"kv":{}})", R"({"toyswap.store":2,"kv":{}})",
        R"({"toyswap.store":1,"kv":[]})"}) {
    // Without this the copy from the previous case would still hold the first name aside, and this
    // one would land in ".corrupt.2".
    items_.items.clear();
    items_.items[item] = spoiled;
    ScopedLogCapture log;
    auto store = Open();
    EXPECT_TRUE(store->Keys().empty()) << spoiled;
    EXPECT_EQ(items_.items[item + ".corrupt"], spoiled);
    EXPECT_FALSE(items_.items.contains(item + ".corrupt.2"));
    EXPECT_EQ(log.Count("not a readable store"), 1) << spoiled;
    store->SetInt("Coins", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("Coins"), 1);
  }
}

TEST_F(BrowserStoreTest, AnEarlierItemKeptAsideIsNotOverwritten) {
  const std::string item(BrowserStore::kItemName);
  items_.items[item + ".corrupt"] = "first";
  items_.items[item] = "second";
  // The store is dropped at once: opening alone moves the item aside, with no flush needed.
  Open();
  items_.items[item] = "third";
  Open();
  EXPECT_EQ(items_.items[item + ".corrupt"], "first");
  EXPECT_EQ(items_.items[item + ".corrupt.2"], "second");
  EXPECT_EQ(items_.items[item + ".corrupt.3"], "third");
}

// A storage that cannot be read, or a spoiled item that cannot be kept aside (the storage
// is full, or every name aside is taken): the run saves nothing, so the player's item stays.
TEST_F(BrowserStoreTest, AnItemItCannotReadOrKeepAsideIsNeverWritten) {
  const std::string item(BrowserStore::kItemName);
  const std::string saved = R"({"toyswap.store":1,"kv":{"Coins":["int",700]}})";
  struct Case {
    const char* what;
    std::string text;
    bool unreadable;
    bool refuse;
    bool asideTaken;
  };
  for (const Case& c : {Case{"the read throws", saved, true, false, false},
                        Case{"no room aside", "spoiled", false, true, false},
                        Case{"every name aside taken", "spoiled", false, false, true}}) {
    // Also sets both flags back to false, so no case inherits the failure of the one before.
    items_ = {};
    items_.items[item] = c.text;
    if (c.asideTaken) {
      items_.items[item + ".corrupt"] = "x";
      // With the plain ".corrupt" above, this takes 100 names: the numbered ones start at 2 and
      // end at 100.
      for (int n = 2; n <= 100; ++n)
        items_.items[item + ".corrupt." + std::to_string(n)] = "x";
    }
    items_.unreadable = c.unreadable;
    items_.refuse = c.refuse;
    ScopedLogCapture log;
    auto store = Open();
    EXPECT_TRUE(store->SaveFailing()) << c.what;
    EXPECT_FALSE(store->Flush()) << c.what << ": nothing saved, not even with nothing pending";
    EXPECT_EQ(log.Count("runs without saving"), 1) << c.what;
    // The storage works again, but what the store decided at opening holds for its whole life.
    items_.unreadable = items_.refuse = false;
    store->SetInt("Coins", 200);
    EXPECT_FALSE(store->Flush()) << c.what;
    EXPECT_EQ(items_.items[item], c.text) << c.what;
    EXPECT_EQ(items_.items[item + ".corrupt.100"], c.asideTaken ? "x" : "") << c.what;
  }
}

TEST_F(BrowserStoreTest, AfterAHandOverNothingIsWritten) {
  auto store = Open();
  EXPECT_EQ(store->HandOver(), std::nullopt) << "nothing written: nothing to wait for";
  auto other = Open();
  other->SetInt("Coins", 100);
  other->SetInt("tutorial", 1);
  ASSERT_TRUE(other->Flush());
  // The returned text must equal the item in the map, so it includes this change and not just the
  // earlier flush.
  other->SetInt("Coins", 40);  // pending: the hand-over writes it
  const auto handed = other->HandOver();
  ASSERT_TRUE(handed);
  EXPECT_EQ(*handed, items_.items.at(std::string(BrowserStore::kItemName)));
  EXPECT_EQ(Open()->GetInt("Coins"), 40);
  other->SetInt("Coins", 1);
  EXPECT_FALSE(other->Flush());
  EXPECT_EQ(*handed, items_.items.at(std::string(BrowserStore::kItemName)));
}

// Of seven entries five are skipped: 4294967296 is 2^32 and fits no int, 0.5 is not whole, "bool"
// is no known type, "short" has no value and "lots" is no number. The whole number 2 is accepted
// for a float.
TEST_F(BrowserStoreTest, EntriesOfAnotherShapeAreSkipped) {
  items_.items[std::string(BrowserStore::kItemName)] =
      R"({"toyswap.store":1,"kv":{"ok":["int",3],"big":["int",4294967296],"half":["int",0.5],)"
      R"("what":["bool",true],"short":["string"],"word":["float","lots"],"f":["float",2]}})";
  ScopedLogCapture log;
  auto store = Open();
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"f", "ok"}));
  EXPECT_EQ(store->GetInt("ok"), 3);
  EXPECT_EQ(store->GetFloat("f"), 2.0f);
  EXPECT_EQ(log.Count("ignored 5 entries"), 1);
}

}  // namespace
}  // namespace engine
