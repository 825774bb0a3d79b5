// The whole game killed at random moments. The program plays, driven by the bot through its
// standard input (every trade and purchase saves the profile), and is killed with SIGKILL
// at random moments: while it starts, mid-drag, during a purchase, at the table's buttons
// (mid-trade), between a trade's accept and its claim, and at the end of a trade game; then
// it is started again on what it left. The test keeps a ledger of what the player owns:
// the owned counts, the toys on the table and an accepted trade's bot toys and reward (the
// game shows all of it in its state dump, and saves it as the profile and the trade under
// way). After every kill the store must load, hold no count below zero, and hold a ledger
// the game had saved at or after the last one it showed; the restarted game must then hold
// exactly that ledger, the trade under way settled.
//
// Which states the game saved is found by playing the same moves again in this process on
// a store that records every flush: the game is deterministic under its seed, and the
// replay is held to print exactly what the program printed.
//
// The suite kills 50 times; scripts/soak sets TOYSWAP_KILLS for the long run (200+).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Bot.h"
#include "Program.h"
#include "Rig.h"
#include "game/economy/Profile.h"
#include "game/economy/QuorvaneAES.h"
#include "game/economy/TradeInProgress.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/MemoryStore.h"

namespace reliability {
namespace {

constexpr const char* kKey = "mockquiltbarnfog";
const std::vector<std::string> kSettings = {"ads.rewardThread=main", "ads.initDelay=0.1",
                                            "ads.loadDelay=0.2", "ads.length=1"};

int Kills() {
  const char* text = std::getenv("TOYSWAP_KILLS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 50;
}

// What the player owns: the balance and every count (the first entry of an identifier, as
// the game reads it), with the trade under way counted in: the toys on the table, and an
// accepted trade's uncredited bot toys and unclaimed reward.
struct Holding {
  int coins = 0;
  std::map<std::string, int> owned;
  bool operator==(const Holding&) const = default;
};

std::string Show(const Holding& h) {
  std::string out = std::to_string(h.coins) + " coins;";
  for (const auto& [id, n] : h.owned) {
    if (n != 0) out += " " + id + "=" + std::to_string(n);
  }
  return out;
}

// What a kill left, by the kind of trade moment the store holds.
enum class Left { NoTrade, TableToys, Accepted, AwaitingClaim };

void CountIn(Holding& h, const std::vector<std::string>& table, bool accepted,
             const std::vector<std::string>& botToys, int reward) {
  for (const std::string& id : table) {
    if (const auto it = h.owned.find(id); it != h.owned.end()) ++it->second;
  }
  if (!accepted) return;
  for (const std::string& id : botToys) {
    if (const auto it = h.owned.find(id); it != h.owned.end()) ++it->second;
  }
  h.coins += reward;
}

// The saved profile's holding with the saved trade under way counted in; nothing when the
// text is not a readable profile or trade.
std::optional<Holding> Decode(const std::string& stored, const std::string& trade,
                              Left* left = nullptr) {
  const auto plain = toyswap::QuorvaneAES::TryAesDecrypt(stored, kKey);
  if (!plain) return std::nullopt;
  const auto parsed = toyswap::ProfileFromJson(toyswap::StripControlCharacters(*plain));
  if (!parsed.profile) return std::nullopt;
  Holding h{parsed.profile->Coins, {}};
  for (const auto& e : parsed.profile->TradableItems)
    h.owned.emplace(e.ID, e.OwnedAmount);
  if (left) *left = Left::NoTrade;
  if (trade.empty()) return h;
  const auto tradePlain = toyswap::QuorvaneAES::TryAesDecrypt(trade, kKey);
  if (!tradePlain) return std::nullopt;
  const auto t = toyswap::TradeFromJson(toyswap::StripControlCharacters(*tradePlain));
  if (!t) return std::nullopt;
  CountIn(h, t->Table, t->Accepted, t->BotToys, t->Reward);
  if (left) {
    *left = t->Accepted ? (t->BotToys.empty() ? Left::AwaitingClaim : Left::Accepted)
                        : (t->Table.empty() ? Left::NoTrade : Left::TableToys);
  }
  return h;
}

// The holding a state dump shows, the trade under way counted in.
Holding FromDump(const Json& state) {
  Holding h{state["coins"].get<int>(), {}};
  for (const auto& [id, n] : state["owned"].items())
    h.owned.emplace(id, n.get<int>());
  const Json& t = state["trade"];
  CountIn(h, t["table"].get<std::vector<std::string>>(), t["accepted"].get<bool>(),
          t["botToys"].get<std::vector<std::string>>(), t["reward"].get<int>());
  return h;
}

// What the game saves during a drop or a purchase, from the state before it: a drop moves
// a toy from its count to the table (the ledger is unchanged), a purchase puts a count up
// by the award and takes the price. Nothing for other moves (the check plays those again).
std::optional<Holding> AfterMove(const Holding& shown, const Bot::Step& step,
                                 const std::map<std::string, Toy>& toys) {
  if (step.move != Bot::Move::Drop && step.move != Bot::Move::Buy) return std::nullopt;
  Holding after = shown;
  const auto it = after.owned.find(step.item);
  if (it == after.owned.end()) return std::nullopt;
  int& n = it->second;
  if (step.move == Bot::Move::Drop) {
    if (n <= 0) return std::nullopt;
  } else {
    const Toy& toy = toys.at(step.item);
    if (after.coins < toy.price) return std::nullopt;
    n += toy.award;
    after.coins -= toy.price;
  }
  return after;
}

// A memory store that keeps the profile and the trade under way as every successful flush
// left them.
class RecordingStore final : public engine::KeyValueStore {
 public:
  explicit RecordingStore(std::unique_ptr<engine::MemoryStore> inner) : inner_(std::move(inner)) {}
  bool HasKey(std::string_view k) const override { return inner_->HasKey(k); }
  Type TypeOf(std::string_view k) const override { return inner_->TypeOf(k); }
  int GetInt(std::string_view k, int f) const override { return inner_->GetInt(k, f); }
  float GetFloat(std::string_view k, float f) const override { return inner_->GetFloat(k, f); }
  std::string GetString(std::string_view k, std::string_view f) const override {
    return inner_->GetString(k, f);
  }
  void SetInt(std::string_view k, int v) override { inner_->SetInt(k, v); }
  void SetFloat(std::string_view k, float v) override { inner_->SetFloat(k, v); }
  void SetString(std::string_view k, std::string_view v) override { inner_->SetString(k, v); }
  void DeleteKey(std::string_view k) override { inner_->DeleteKey(k); }
  std::vector<std::string> Keys() const override { return inner_->Keys(); }
  bool Flush() override {
    const bool ok = inner_->Flush();
    if (ok && inner_->HasKey("PlayerProfile")) {
      saved.emplace_back(inner_->GetString("PlayerProfile"), inner_->GetString("TradeInProgress"));
    }
    return ok;
  }
  // The profile and the trade under way after each flush, in order.
  std::vector<std::pair<std::string, std::string>> saved;

 private:
  std::unique_ptr<engine::MemoryStore> inner_;
};

// Everything the data folder's store holds, in a memory store.
std::unique_ptr<engine::MemoryStore> CopyOfStore(const fs::path& dataDir) {
  auto copy = std::make_unique<engine::MemoryStore>();
  if (!fs::exists(StoreFile(dataDir))) return copy;
  std::string why;
  auto s = engine::SqliteStore::Open(StoreFile(dataDir).string(), &why);
  EXPECT_TRUE(s) << why;
  if (!s) return copy;
  for (const std::string& key : s->Keys()) {
    switch (s->TypeOf(key)) {
      case engine::KeyValueStore::Type::Int:
        copy->SetInt(key, s->GetInt(key));
        break;
      case engine::KeyValueStore::Type::Float:
        copy->SetFloat(key, s->GetFloat(key));
        break;
      default:
        copy->SetString(key, s->GetString(key));
        break;
    }
  }
  copy->Flush();
  return copy;
}

// One run of the program, from its start to its kill.
struct Round {
  std::uint64_t seed = 0;
  std::unique_ptr<engine::MemoryStore> start;  // the store as the run found it
  std::vector<std::string> sent;               // every line sent, in order
  std::vector<std::string> printed;            // every line the program printed
  std::size_t shown = 0;                       // dumps read back before the kill
  std::optional<Holding> lastShown;
  std::optional<Holding> expected;  // what the last move saves, where that is plain
};

// Plays the round's lines again in this process. The profiles saved, in order, and the
// number saved by the time of each dump the program printed.
struct Replay {
  std::vector<Holding> saved;
  std::vector<std::size_t> savedByDump;
  std::string mismatch;  // what differs from the program's output, if anything
};

Replay PlayAgain(Round& round) {
  Replay out;
  auto recording = std::make_unique<RecordingStore>(std::move(round.start));
  RecordingStore* store = recording.get();
  BootSetup setup;
  setup.store = std::move(recording);
  setup.seed = round.seed;
  setup.overrides = kSettings;
  setup.render = true;
  setup.width = 90;
  setup.height = 160;
  toyswap::BootResult booted = Boot(setup);
  if (!booted.scene) {
    out.mismatch = "the replay did not start: " + booted.error;
    return out;
  }
  std::ostringstream printed;
  toyswap::ScriptRunner runner(*booted.scene, printed);
  runner.Frames(1);  // as the program does before it reads its script
  std::size_t lines = 0;
  int number = 0;
  for (const std::string& line : round.sent) {
    const toyswap::ScriptParse parsed = toyswap::ParseScriptLine(line, ++number);
    std::string why;
    if (parsed.command && !runner.Run(*parsed.command, &why)) {
      if (out.mismatch.empty()) out.mismatch = "the replay failed at '" + line + "': " + why;
      break;
    }
    if (line == "dump") out.savedByDump.push_back(store->saved.size());
    // Each printed line must be what the program printed for the same line.
    std::istringstream got(printed.str());
    std::string gotLine;
    for (std::size_t i = 0; std::getline(got, gotLine); ++i) {
      if (i < lines) continue;
      if (lines < round.printed.size() && gotLine != round.printed[lines] && out.mismatch.empty()) {
        out.mismatch = "after '" + line + "' the replay printed\n" + gotLine +
                       "\nwhere the program printed\n" + round.printed[lines];
      }
      ++lines;
    }
  }
  for (const auto& [profile, trade] : store->saved) {
    const auto h = Decode(profile, trade);
    out.saved.push_back(h.value_or(Holding{-1, {}}));
  }
  return out;
}

TEST(KillTest, EveryKillLeavesAProfileTheGameHadSaved) {
  const int kills = Kills();
  engine::Log::SetStderrEnabled(false);
  engine::Random random(20251223);
  const auto toys = CatalogueToys(ReadFile(fs::path(SourceDir()) / "content" / "catalogue.json"));
  TempFolder tmp;
  fs::permissions(tmp.Path(), fs::perms::all);
  const fs::path dir = tmp / "data";

  std::optional<Holding> before;  // what the last kill left
  int replays = 0, landedAfterShown = 0, inSavingMove = 0, steps = 0, tradeGames = 0;
  int leftAsExpected = 0, restartsChecked = 0;
  // Where the kills were aimed (by the last move sent) and what they left in the store.
  std::map<std::string, int> aimedAt;
  std::map<Left, int> leftKinds;
  double replaySeconds = 0;
  const auto began = std::chrono::steady_clock::now();
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    Round round;
    round.seed = 1000 + static_cast<std::uint64_t>(kill);
    round.start = CopyOfStore(dir);
    Bot bot(round.seed, toys);
    bot.Aim(1000, 0);
    bot.Hurry(true);
    // Where this run dies: a few while the program starts; many just after a move that
    // saves (a drop, a purchase) a few moves in; some just after a table button (the bot
    // may be accepting, the piles swapping); some on the win panel, between the accept
    // and the claim; some at the end of a trade game (a claim, a watched ad, a loss).
    enum class Aim { Start, SavingMove, TableButton, WinPanel, GameEnd };
    const int kind = random.Range(0, 100);
    const Aim aim = kind < 8    ? Aim::Start
                    : kind < 50 ? Aim::SavingMove
                    : kind < 68 ? Aim::TableButton
                    : kind < 84 ? Aim::WinPanel
                                : Aim::GameEnd;
    const int movesFirst = aim == Aim::Start ? 0 : aim == Aim::SavingMove ? random.Range(1, 8) : 60;
    const int spin = random.Range(0, 120000000);

    std::vector<std::string> args = {"--headless",
                                     "--screen",
                                     "90x160",
                                     "--data-dir",
                                     dir.string(),
                                     "--seed",
                                     std::to_string(round.seed)};
    for (const std::string& s : kSettings) {
      args.push_back("--set");
      args.push_back(s);
    }
    args.push_back("--script");
    args.push_back("-");
    GameProcess game;
    std::string why;
    ASSERT_TRUE(game.Start({args, false}, &why)) << why;
    const auto send = [&](const std::string& line) {
      round.sent.push_back(line);
      return game.Send(line);
    };
    const auto read = [&]() -> std::optional<Json> {
      const auto line = game.ReadLine();
      if (!line) return std::nullopt;
      round.printed.push_back(*line);
      return Json::parse(*line);
    };
    for (int move = 0; move < movesFirst; ++move) {
      ASSERT_TRUE(send("dump")) << game.Errors();
      ASSERT_TRUE(send("inspect AdCanvas")) << game.Errors();
      const auto state = read();
      const auto ad = read();
      ASSERT_TRUE(state && ad) << "the program stopped: " << game.Errors();
      ++round.shown;
      round.lastShown = FromDump(*state);
      if (move == 0 && before) {
        // The restart holds what the kill left, the trade under way settled.
        ASSERT_EQ(Show(*round.lastShown), Show(*before)) << "the restart lost or made something";
        EXPECT_TRUE((*state)["trade"]["table"].empty());
        EXPECT_FALSE((*state)["trade"]["accepted"].get<bool>());
        ++restartsChecked;
      }
      const Bot::Step step = bot.Next(*state, ad->value("active", false));
      round.expected = AfterMove(*round.lastShown, step, toys);
      std::istringstream lines(step.script);
      for (std::string line; std::getline(lines, line);)
        ASSERT_TRUE(send(line)) << game.Errors();
      ++steps;
      const bool endsGame = step.move == Bot::Move::Claim || step.move == Bot::Move::WatchAd ||
                            step.move == Bot::Move::Lose;
      const bool saves = endsGame || step.move == Bot::Move::Drop || step.move == Bot::Move::Buy;
      const bool tableButton = step.script.find("tap User") != std::string::npos;
      bool onWinPanel = false;
      for (const Json& name : (*state)["active"])
        onWinPanel = onWinPanel || name == "WinPanel";
      bool stop = false;
      switch (aim) {
        case Aim::Start:
          break;
        case Aim::SavingMove:
          stop = saves && move + 1 >= movesFirst / 2;
          break;
        case Aim::TableButton:
          stop = tableButton;
          break;
        case Aim::WinPanel:
          stop = onWinPanel && step.move == Bot::Move::Wait;
          break;
        case Aim::GameEnd:
          stop = endsGame;
          break;
      }
      if (stop) {
        if (saves) ++inSavingMove;
        aimedAt[step.move == Bot::Move::Drop  ? "mid-drag"
                : step.move == Bot::Move::Buy ? "during a purchase"
                : tableButton                 ? "at a table button (mid-trade)"
                : onWinPanel                  ? "on the win panel (accepted, not claimed)"
                                              : "at a claim, an ad or a loss"]++;
        break;
      }
    }
    if (round.shown == 0) aimedAt["while starting"]++;
    tradeGames += bot.TradeGames();
    volatile int spun = 0;
    for (int i = 0; i < spin; ++i)
      spun = i;
    (void)spun;
    game.Kill();
    const int status = game.Wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the program ended by itself (status " << status << "):\n"
        << game.Errors();

    // What the kill left.
    ASSERT_TRUE(FilesNamed(dir, ".corrupt-").empty()) << "the store was damaged";
    std::optional<Holding> left;
    if (fs::exists(StoreFile(dir))) {
      auto s = engine::SqliteStore::Open(StoreFile(dir).string(), &why);
      ASSERT_TRUE(s) << why;
      ASSERT_FALSE(s->HasKey("PlayerProfile.unreadable"));
      if (s->HasKey("PlayerProfile")) {
        Left leftKind = Left::NoTrade;
        left = Decode(s->GetString("PlayerProfile"), s->GetString("TradeInProgress"), &leftKind);
        ASSERT_TRUE(left) << "the saved profile or trade does not load";
        leftKinds[leftKind]++;
      }
    }
    if (!left) {
      ASSERT_FALSE(before) << "the profile is gone";
      continue;  // killed before the very first save
    }
    for (const auto& [id, n] : left->owned)
      ASSERT_GE(n, 0) << id;
    const bool asShown = round.lastShown && *left == *round.lastShown;
    const bool asBefore = before && *left == *before && round.shown == 0;
    if (!asShown && !asBefore) ++landedAfterShown;
    if (!asShown && !asBefore && round.expected && *left == *round.expected) {
      ++leftAsExpected;  // the drop or purchase under way was saved whole
    } else if (!asShown && !asBefore) {
      // Another state than the one last shown: it must be one the game saved after that.
      ++replays;
      const auto replayBegan = std::chrono::steady_clock::now();
      Replay replay = PlayAgain(round);
      replaySeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - replayBegan).count();
      ASSERT_TRUE(replay.mismatch.empty()) << replay.mismatch;
      // The state last shown is the last one saved before that dump.
      std::size_t from = 0;
      if (round.shown > 0 && round.shown <= replay.savedByDump.size()) {
        from = replay.savedByDump[round.shown - 1];
        if (from > 0) --from;
      }
      bool found = false;
      for (std::size_t i = from; i < replay.saved.size() && !found; ++i)
        found = replay.saved[i] == *left;
      ASSERT_TRUE(found) << "the ledger left by the kill is no state the game saved after the "
                            "last one it showed:\n  left:  "
                         << Show(*left)
                         << "\n  shown: " << (round.lastShown ? Show(*round.lastShown) : "nothing");
    }
    before = left;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf(
      "kill test: %d kills survived; %d came just after a move that saves; %d left a newer "
      "state than the last one shown (%d the drop or purchase under way, %d found by playing "
      "the run again, in %.0f s); %d moves, %d trade games, %.0f s\n",
      kills, inSavingMove, landedAfterShown, leftAsExpected, replays, replaySeconds, steps,
      tradeGames, seconds);
  std::printf("kill test: kills aimed");
  for (const auto& [moment, n] : aimedAt)
    std::printf("; %s %d", moment.c_str(), n);
  std::printf(
      "\nkill test: the store held no trade under way %d times, toys on the table %d, "
      "an accepted trade before its swap %d, a won trade awaiting its claim %d; %d "
      "restarts held exactly that\n",
      leftKinds[Left::NoTrade], leftKinds[Left::TableToys], leftKinds[Left::Accepted],
      leftKinds[Left::AwaitingClaim], restartsChecked);
  RecordProperty("kills", kills);
  RecordProperty("replays", replays);
}

}  // namespace
}  // namespace reliability
