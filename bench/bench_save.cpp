// What saving the player's profile costs, through the game's own save (the JSON form, AES,
// Base64, the store's write and its flush) on the SQLite store in a fresh folder under
// $TOYSWAP_BENCH_DIR (default /tmp). The profile is a first run's: one owned count for
// every record of the catalogue.
//
//   BM_ProfileSaveWithoutFlush   one save, the flush left out (the store keeps the change
//                                pending); the part the main thread always pays
//   BM_ProfileSaveWithFlush      one save with its flush (synchronous=FULL: waits for the
//                                disk; wall time, and the CPU time, which is the JSON, the
//                                encryption and SQLite's own work without the disk's wait)
//   BM_PurchaseSaves             two saves of two different texts (a count, then the coins),
//                                as a purchase that saves each change on its own
//   BM_BuyItem                   the game's purchase as it is (its second save writes the
//                                text the first one wrote)
//   BM_ReturnPileOf20            a lost trade handing 20 of the player's toys back, one
//                                save per toy
//   BM_ProfileJson / BM_ProfileEncrypt   the save's first two steps on their own
//
//   taskset -c 3 build/<dir>/bench/bench_save

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/PriceManager.h"
#include "game/economy/Profile.h"
#include "game/economy/QuorvaneAES.h"
#include "game/economy/TradableScriptable.h"
#include "game/flow/ViewManager.h"
#include "game/trade/InstatiatedSprite.h"
#include "platform/store/SqliteStore.h"
#include "platform/system/Settings.h"
#include "support/Game.h"
#include "support/TempDir.h"

namespace {

// The SQLite store with its flush switched on or off; every other call goes straight
// through. The game flushes after every write, so leaving the flush out is the only way to
// see the rest of a save on its own.
class SwitchedFlushStore final : public engine::KeyValueStore {
 public:
  explicit SwitchedFlushStore(std::unique_ptr<engine::SqliteStore> store)
      : store_(std::move(store)) {}
  bool Flushes = true;
  int FlushCount = 0;

  bool HasKey(std::string_view key) const override { return store_->HasKey(key); }
  Type TypeOf(std::string_view key) const override { return store_->TypeOf(key); }
  int GetInt(std::string_view key, int fallback) const override {
    return store_->GetInt(key, fallback);
  }
  float GetFloat(std::string_view key, float fallback) const override {
    return store_->GetFloat(key, fallback);
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return store_->GetString(key, fallback);
  }
  void SetInt(std::string_view key, int value) override { store_->SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { store_->SetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    store_->SetString(key, value);
  }
  void DeleteKey(std::string_view key) override { store_->DeleteKey(key); }
  std::vector<std::string> Keys() const override { return store_->Keys(); }
  bool Flush() override {
    if (!Flushes) return true;
    ++FlushCount;
    return store_->Flush();
  }

 private:
  std::unique_ptr<engine::SqliteStore> store_;
};

// The booted game on a SQLite store of its own, with the consent given.
struct SavingGame {
  bench::TempDir dir;
  SwitchedFlushStore* store = nullptr;
  std::unique_ptr<bench::Game> game;
  std::string error;

  SavingGame() {
    bench::QuietLog quiet;
    auto sqlite = engine::SqliteStore::Open(dir.Path() + "/store.sqlite3", &error);
    if (!sqlite) return;
    sqlite->SetInt("userAgreedGDPR", 1);
    sqlite->SetInt("tutorial", 1);
    sqlite->Flush();
    auto switched = std::make_unique<SwitchedFlushStore>(std::move(sqlite));
    store = switched.get();
    bench::GameOptions options;
    options.store = std::move(switched);
    game = std::make_unique<bench::Game>(std::move(options));
    game->Frames(2);
  }
  // The save without its flush leaves its last change pending on purpose; the store's
  // warning about it at closing is no news here.
  ~SavingGame() {
    bench::QuietLog quiet;
    game.reset();
  }
  SavingGame(const SavingGame&) = delete;
  SavingGame& operator=(const SavingGame&) = delete;
  toyswap::PriceManager* Prices() const { return toyswap::PriceManager::Instance(); }
};

// Skips the benchmark when the game could not be set up; true when it may run.
bool Ready(benchmark::State& state, const SavingGame& g) {
  if (!g.game || !g.Prices()) {
    state.SkipWithError(("the game did not start on its store: " + g.error).c_str());
    return false;
  }
  return true;
}

// An item the player owns pieces of (a first run owns three of every free toy).
std::string OwnedItem(const toyswap::PriceManager& prices) {
  for (const toyswap::CostElement& e : prices.PlayerProfile().TradableItems) {
    if (e.OwnedAmount > 0) return e.ID;
  }
  return {};
}

// One save of a changed profile: a piece of `id` goes onto the table or comes back, in
// turn, so that every save writes a new text and the flush has something to write.
void ChangeOneCount(toyswap::PriceManager& prices, const std::string& id, bool& given) {
  if (given) {
    prices.AddTradedIdem(id);
  } else {
    prices.TradedIdem(id);
  }
  given = !given;
}

void SetProfileCounters(benchmark::State& state, const toyswap::PriceManager& prices) {
  state.counters["items"] = static_cast<double>(prices.PlayerProfile().TradableItems.size());
  state.counters["json_bytes"] =
      static_cast<double>(toyswap::ProfileToJson(prices.PlayerProfile()).size());
}

void BM_ProfileSaveWithoutFlush(benchmark::State& state) {
  SavingGame g;
  if (!Ready(state, g)) return;
  g.store->Flushes = false;
  toyswap::PriceManager& prices = *g.Prices();
  const std::string id = OwnedItem(prices);
  bool given = false;
  for (auto _ : state)
    ChangeOneCount(prices, id, given);
  SetProfileCounters(state, prices);
}
BENCHMARK(BM_ProfileSaveWithoutFlush)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_ProfileSaveWithFlush(benchmark::State& state) {
  SavingGame g;
  if (!Ready(state, g)) return;
  toyswap::PriceManager& prices = *g.Prices();
  const std::string id = OwnedItem(prices);
  bool given = false;
  const int before = g.store->FlushCount;
  for (auto _ : state)
    ChangeOneCount(prices, id, given);
  SetProfileCounters(state, prices);
  state.counters["flushes_per_save"] =
      static_cast<double>(g.store->FlushCount - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProfileSaveWithFlush)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_PurchaseSaves(benchmark::State& state) {
  SavingGame g;
  if (!Ready(state, g)) return;
  toyswap::PriceManager& prices = *g.Prices();
  const std::string id = OwnedItem(prices);
  prices.AddCoins(1000);
  bool given = false;
  const int before = g.store->FlushCount;
  for (auto _ : state) {
    ChangeOneCount(prices, id, given);
    prices.AddCoins(given ? -1 : 1);
  }
  state.counters["flushes_per_purchase"] =
      static_cast<double>(g.store->FlushCount - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PurchaseSaves)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_BuyItem(benchmark::State& state) {
  SavingGame g;
  if (!Ready(state, g)) return;
  toyswap::PriceManager& prices = *g.Prices();
  const toyswap::TradableScriptable* cheapest = nullptr;
  for (const toyswap::TradableScriptable& t : prices.Toys()) {
    if (t.Price > 0 && (!cheapest || t.Price < cheapest->Price)) cheapest = &t;
  }
  if (!cheapest) {
    state.SkipWithError("the catalogue sells nothing");
    return;
  }
  const int before = g.store->FlushCount;
  for (auto _ : state) {
    // Coins for the next purchase, outside the timing.
    state.PauseTiming();
    g.store->Flushes = false;
    prices.AddCoins(cheapest->Price);
    g.store->Flushes = true;
    state.ResumeTiming();
    prices.BuyItem(*cheapest);
  }
  state.counters["flushes_per_purchase"] =
      static_cast<double>(g.store->FlushCount - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuyItem)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_ReturnPileOf20(benchmark::State& state) {
  SavingGame g;
  if (!Ready(state, g)) return;
  toyswap::PriceManager& prices = *g.Prices();
  toyswap::ViewManager* view = toyswap::ViewManager::Instance();
  engine::GameObject* pile = view ? view->UserHolder.Get() : nullptr;
  if (!pile || prices.Toys().empty()) {
    state.SkipWithError("no table to put a pile on");
    return;
  }
  // Twenty of the player's toys on the table, as a long trade game leaves them.
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* toy = g.game->Scene().CreateObject("TableToy", pile);
    toy->AddComponent<toyswap::InstatiatedSprite>()->InitiateItem(
        nullptr, 3 + 2 * i,
        toyswap::ItemId(prices.Toys()[static_cast<std::size_t>(i) % prices.Toys().size()]));
  }
  const int before = g.store->FlushCount;
  for (auto _ : state)
    view->LoseGame();
  state.counters["flushes_per_pile"] =
      static_cast<double>(g.store->FlushCount - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReturnPileOf20)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_ProfileJson(benchmark::State& state) {
  SavingGame g;
  if (!Ready(state, g)) return;
  const toyswap::Profile& profile = g.Prices()->PlayerProfile();
  for (auto _ : state)
    benchmark::DoNotOptimize(toyswap::ProfileToJson(profile));
}
BENCHMARK(BM_ProfileJson)->Unit(benchmark::kMicrosecond);

void BM_ProfileEncrypt(benchmark::State& state) {
  SavingGame g;
  if (!Ready(state, g)) return;
  const std::string json = toyswap::ProfileToJson(g.Prices()->PlayerProfile());
  const std::string key = g.game->Scene().Find<engine::Settings>()->GetString("profile.key");
  for (auto _ : state)
    benchmark::DoNotOptimize(toyswap::QuorvaneAES::AesEncrypt(json, key));
}
BENCHMARK(BM_ProfileEncrypt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
