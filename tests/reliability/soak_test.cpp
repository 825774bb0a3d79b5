// Long play: a seeded bot plays trade games and pop boards on the real game, headless, and
// after every move the game's books are checked: no count below zero, coins that change
// only by claims and purchases, a table that is empty after each game, engine counts that
// come back to their idle values, and memory that stops growing once the game has warmed
// up. The suite plays a short run; scripts/soak sets TOYSWAP_SOAK_TRADES and
// TOYSWAP_SOAK_POPS for the long one (2,000 trade games and 200 boards).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Bot.h"
#include "Rig.h"
#include "app/StateDump.h"
#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/panels/WinPanel.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"

namespace reliability {
namespace {

int FromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : fallback;
}

// Resident memory of this process, in KiB.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

struct Counts {
  std::size_t tweens = 0, routines = 0, objects = 0;
};

std::string Show(const Counts& c) {
  return std::to_string(c.tweens) + " tweens, " + std::to_string(c.routines) + " routines, " +
         std::to_string(c.objects) + " objects";
}

class Player {
 public:
  explicit Player(std::uint64_t seed) {
    BootSetup setup = OnFolder(dir_.Path());
    setup.seed = seed;
    // The reward of an ad is paid on the main thread, so a seed replays a run exactly.
    setup.overrides = {"ads.rewardThread=main", "ads.initDelay=0.1", "ads.loadDelay=0.2",
                       "ads.length=1"};
    booted_ = Boot(setup);
    EXPECT_TRUE(booted_.scene) << booted_.error;
    if (booted_.scene) runner_ = std::make_unique<toyswap::ScriptRunner>(*booted_.scene, out_);
  }
  bool Ok() const { return runner_ != nullptr; }
  engine::Scene& GetScene() { return *booted_.scene; }

  // Plays the lines; false (with the reason) when one cannot be played.
  bool Play(const std::string& lines, std::string* why) {
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
      const toyswap::ScriptParse parsed = toyswap::ParseScriptLine(line, ++lineNumber_);
      if (!parsed.error.empty()) {
        *why = parsed.error;
        return false;
      }
      if (parsed.command && !runner_->Run(*parsed.command, why)) return false;
    }
    out_.str({});
    return true;
  }
  Json State() { return Json::parse(toyswap::DumpState(GetScene()).dump()); }
  bool AdShowing() {
    auto* ads = GetScene().Find<engine::Ads>();
    return ads && ads->IsShowing();
  }
  Counts Live() {
    return {GetScene().Get<engine::TweenEngine>().LiveCount(), GetScene().Routines().LiveCount(),
            GetScene().ObjectCount()};
  }

 private:
  TempFolder dir_;
  toyswap::BootResult booted_;
  std::ostringstream out_;
  std::unique_ptr<toyswap::ScriptRunner> runner_;
  int lineNumber_ = 0;
};

TEST(Soak, TheBooksBalanceOverLongPlay) {
  const int trades = FromEnvironment("TOYSWAP_SOAK_TRADES", 40);
  const int pops = FromEnvironment("TOYSWAP_SOAK_POPS", 6);
  // The warm-up, long enough to show every screen and panel at least once: the first 100
  // games of a long run, a quarter of a short one (at least ten).
  const int warmUp = FromEnvironment(
      "TOYSWAP_SOAK_WARMUP", std::min(trades, trades >= 200 ? 100 : std::max(10, trades / 4)));
  const auto seed = static_cast<std::uint64_t>(FromEnvironment("TOYSWAP_SOAK_SEED", 2024));
  engine::Log::SetStderrEnabled(false);
  Player game(seed);
  ASSERT_TRUE(game.Ok());
  const auto toys = CatalogueToys(ReadFile(fs::path(SourceDir()) / "content" / "catalogue.json"));
  Bot bot(seed, toys);
  bot.Aim(trades, pops);

  long memoryAtWarmUp = 0;
  long memoryAtEnd = 0;
  Counts rest;  // the most the engine held at rest after a game, in the warm-up
  int gamesChecked = 0;
  int moves = 0;
  std::int64_t claimed = 0, spent = 0;
  const int maxMoves = 400 * (trades + pops) + 1000;
  while (!bot.Done()) {
    ASSERT_LT(++moves, maxMoves) << "the bot is stuck; last state:\n" << game.State().dump();
    const Json before = game.State();
    const int gamesBefore = bot.TradeGames();
    const Bot::Step step = bot.Next(before, game.AdShowing());
    toyswap::PriceManager* pm = toyswap::PriceManager::Instance();
    ASSERT_NE(pm, nullptr);
    const std::int64_t coins = pm->GetCoins();
    std::int64_t winnings = 0;
    if (engine::GameObject* panel = game.GetScene().Find("WinPanel")) {
      winnings = panel->GetComponent<toyswap::WinPanel>()->Winnings();
    }
    const int ownedBefore = step.item.empty() ? 0 : pm->DoesUserOwnItem(step.item);
    std::string why;
    ASSERT_TRUE(game.Play(step.script, &why)) << why << "\nstate before:\n" << before.dump();

    // The books: coins move only by claims and purchases.
    const std::int64_t change = pm->GetCoins() - coins;
    switch (step.move) {
      case Bot::Move::Claim:
        ASSERT_EQ(change, winnings) << step.script;
        claimed += change;
        break;
      case Bot::Move::WatchAd:
        ASSERT_TRUE(change == 0 || change == winnings || change == 2 * winnings ||
                    change == 3 * winnings)
            << change << " for winnings of " << winnings;
        claimed += change;
        break;
      case Bot::Move::Buy: {
        const auto& toy = toys.at(step.item);
        const int gained = pm->DoesUserOwnItem(step.item) - ownedBefore;
        ASSERT_TRUE((change == 0 && gained == 0) || (change == -toy.price && gained > 0))
            << step.item << ": coins " << change << ", owned " << gained;
        spent -= change;
        break;
      }
      default:
        ASSERT_EQ(change, 0) << step.script << "\nstate before:\n" << before.dump();
    }
    for (const toyswap::CostElement& e : pm->PlayerProfile().TradableItems)
      ASSERT_GE(e.OwnedAmount, 0) << e.ID;

    toyswap::ViewManager* view = toyswap::ViewManager::Instance();
    if (step.move == Bot::Move::Home) {
      ASSERT_EQ(view->UserHolder->ChildCount() + view->BotHolder->ChildCount(), 0u)
          << "the way home left toys on the table";
    }
    if (bot.TradeGames() == gamesBefore) continue;
    // A game has just ended: the reset cleared the table at once.
    ASSERT_EQ(view->UserHolder->ChildCount(), 0u) << "after game " << bot.TradeGames();
    ASSERT_EQ(view->BotHolder->ChildCount(), 0u) << "after game " << bot.TradeGames();
    // Once the shelf is full and the hands are home, the engine is at rest: nothing runs but
    // the idle loops of screens shown before (a hidden screen's loop runs on until the
    // screen shows again and restarts it), and nothing is left of the game but the shelves.
    // How much that is depends on which screens and tabs came last; the warm-up has seen
    // them all, and from then on nothing may go beyond.
    ASSERT_TRUE(game.Play("wait 1.5", &why)) << why;
    const Counts now = game.Live();
    if (bot.TradeGames() <= warmUp) {
      rest.tweens = std::max(rest.tweens, now.tweens);
      rest.routines = std::max(rest.routines, now.routines);
      rest.objects = std::max(rest.objects, now.objects);
    } else {
      ASSERT_TRUE(now.tweens <= rest.tweens && now.routines <= rest.routines &&
                  now.objects <= rest.objects)
          << "after game " << bot.TradeGames() << ": " << Show(now) << "; at rest in the warm-up "
          << Show(rest);
    }
    ++gamesChecked;
    if (bot.TradeGames() == warmUp) memoryAtWarmUp = ResidentKiB();
  }
  memoryAtEnd = ResidentKiB();
  EXPECT_EQ(gamesChecked, bot.TradeGames());
  const double growth =
      memoryAtWarmUp > 0 ? 100.0 * (memoryAtEnd - memoryAtWarmUp) / memoryAtWarmUp : 0.0;
  std::printf(
      "soak: %d trade games, %d pop boards, %d moves; coins claimed %lld, spent %lld; memory "
      "after game %d: %ld KiB, at the end: %ld KiB (%+.2f %%)\n",
      bot.TradeGames(), bot.PopBoards(), moves, static_cast<long long>(claimed),
      static_cast<long long>(spent), warmUp, memoryAtWarmUp, memoryAtEnd, growth);
  RecordProperty("tradeGames", bot.TradeGames());
  RecordProperty("popBoards", bot.PopBoards());
  RecordProperty("memoryGrowthPercentTimes100", static_cast<int>(growth * 100));
  EXPECT_GE(bot.TradeGames(), trades);
  EXPECT_GE(bot.PopBoards(), pops);
  // The sanitizers keep freed memory aside on purpose; their builds check leaks instead.
  if (!kSanitized) {
    EXPECT_LE(memoryAtEnd, memoryAtWarmUp + memoryAtWarmUp / 20)
        << "memory grew from " << memoryAtWarmUp << " KiB after game " << warmUp << " to "
        << memoryAtEnd << " KiB";
  }
}

}  // namespace
}  // namespace reliability
