// A monkey on the real game: seeded random touches on the booted game, in process and far
// faster than real time, from the consent screen on. It taps named buttons and random
// points, taps twice and three times in a row, taps again at one spot a moment after the
// screen changed, drags toys from the trade and the pop shelves to random places, slides
// across pop boards in many small steps, swipes, presses home and the panels' buttons at
// random moments, and idles. After every frame it checks the game:
//   - toys are conserved: for every item, owned plus what is at stake on the player's side
//     of the table equals what the player had plus what trades and purchases gave;
//   - coins change only by purchases (the price of what was bought) and by the claim of a
//     trade the bot accepted (once, plain or two or three times through the ad), never go
//     below zero, and a trade the bot accepted is paid by the reset that ends its game;
//   - at most one result panel is open, and a locked table has a way out: after 10 s of
//     game time without touches a panel is open or the table takes an action;
//   - every shelf button's face agrees with the profile, and no count is below zero;
//   - the right card opens: the win card only for a trade the bot accepted, the lose card
//     only for one that was stopped;
//   - at rest on the table (no touch, hand or swap for a while), every toy lies inside its
//     side's room and the piles' holders stand at their places at full size;
//   - at rest on the pop screen, the board has its whole width (mirrored or not);
//   - once the game has rested 2 s after a reset without a touch, the engine's live tweens,
//     routines and objects are no more than they were at rest on the same screen early in
//     the run.
// A broken check fails with the seed and the last 30 actions (as play-script lines).
//
// The suite plays a short form (several seeds, a few thousand actions in all) and every
// case that once failed; scripts/soak sets TOYSWAP_MONKEY_SEEDS and TOYSWAP_MONKEY_ACTIONS
// (actions per seed) for the long one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/economy/PriceManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "game/panels/WinPanel.h"
#include "game/pop/PopContainer.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/TableLayout.h"
#include "game/trade/TradeTableManager.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/PointerScript.h"
#include "platform/physics/Collider2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenHitCenter.h"
#include "support/game/GameFixture.h"
#include "support/game/ShelfFaces.h"

namespace reliability {
namespace {

using testing_support::GameFixture;

int FromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : fallback;
}

std::string Point(engine::Vec2 p) {
  return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// What the checks compare from one frame to the next.
struct Books {
  std::map<std::string, std::int64_t> owned;
  std::int64_t coins = 0;
  std::vector<std::string> player, bot;  // the two sides of the table
  bool settled = false;                  // the game's toys are settled (won or lost)
  bool accepted = false;                 // the bot has accepted a trade
  std::int32_t reward = 0;
};

std::vector<std::string> Side(const engine::Ref<engine::GameObject>& holder) {
  std::vector<std::string> ids;
  if (engine::GameObject* h = holder.Get()) {
    for (engine::GameObject* child : h->Children()) {
      if (auto* toy = child->GetComponent<toyswap::InstatiatedSprite>())
        ids.push_back(toy->ItemID());
    }
  }
  return ids;
}

struct Live {
  std::size_t tweens = 0, routines = 0, objects = 0;
  bool operator<=(const Live& o) const {
    return tweens <= o.tweens && routines <= o.routines && objects <= o.objects;
  }
};

std::string Show(const Live& c) {
  return std::to_string(c.tweens) + " tweens, " + std::to_string(c.routines) + " routines, " +
         std::to_string(c.objects) + " objects";
}

GameFixture::Options Boot(std::uint64_t seed) {
  GameFixture::Options o;
  o.seed = seed;
  // The ad's reward comes on the main thread, so a seed replays a run exactly.
  o.overrides = {"ads.rewardThread=main", "ads.initDelay=0.1", "ads.loadDelay=0.2", "ads.length=1"};
  return o;
}

class Monkey {
 public:
  static constexpr double kWayOut = 10.0;  // seconds without touches for a way out
  // Seconds without touches after a reset: at rest. A screen's entry animations run up to
  // about 2.5 s (at 2 s seed 303 still saw one of them).
  static constexpr double kRest = 3.0;

  // fromConsent: the consent screen is the monkey's too; else it is accepted first (as the
  // seeds that once failed were played).
  Monkey(std::uint64_t seed, bool fromConsent)
      : seed_(seed), random_(seed * 0x9e3779b97f4a7c15ull + 1), game_(Boot(seed)) {
    if (fromConsent) {
      game_.Frames(1);
    } else {
      game_.AcceptConsent();
    }
    if (toyswap::GameManager* gm = toyswap::GameManager::Instance())
      gm->OnResetGame.Add([this] { ++resets_; });
    if (toyswap::PriceManager* pm = toyswap::PriceManager::Instance()) {
      for (const auto* list : {&pm->Toys(), &pm->Pops()}) {
        for (const toyswap::TradableScriptable& r : *list)
          catalogue_[toyswap::ItemId(r)] = &r;
      }
    }
    for (const char* canvas :
         {"MainMenuCanvas", "GameCanvas", "PopCanvas", "WinPanel", "LosePanel", "PopUpNoCoins"})
      screens_.emplace_back(game_.Find(canvas));
    books_ = Read();
  }

  // Plays `actions` actions; the text of the first broken check, or empty.
  std::string Play(int actions, int warmUp) {
    warmUp_ = warmUp;
    for (action_ = 0; action_ < actions && failure_.empty(); ++action_)
      Act();
    return failure_;
  }

 private:
  engine::Scene& S() { return game_.GetScene(); }
  engine::PointerScript& Pointer() { return S().Get<engine::PointerScript>(); }

  Books Read() {
    Books b;
    toyswap::PriceManager* pm = toyswap::PriceManager::Instance();
    toyswap::ViewManager* view = toyswap::ViewManager::Instance();
    toyswap::TradeTableManager* table = toyswap::TradeTableManager::Instance();
    if (pm) {
      for (const toyswap::CostElement& e : pm->PlayerProfile().TradableItems)
        b.owned[e.ID] += e.OwnedAmount;
      b.coins = pm->GetCoins();
    }
    if (view) {
      b.player = Side(view->UserHolder);
      b.bot = Side(view->BotHolder);
      b.settled = view->TradeSettled();
    }
    if (table) {
      b.accepted = table->IsDecided() && table->Reward() > 0;
      b.reward = table->Reward();
    }
    return b;
  }

  // --- Touches ---------------------------------------------------------------------------

  // Every object a finger could mean now: the active buttons of the screens, the table's
  // three world buttons, the table itself.
  std::vector<engine::GameObject*> Targets() {
    std::vector<engine::GameObject*> out;
    S().ForEachObject([&](engine::GameObject* o) {
      if (!o->ActiveInHierarchy()) return;
      if (o->GetComponent<engine::Button>() || o->GetComponent<engine::Collider2D>())
        out.push_back(o);
    });
    return out;
  }

  std::string NameOf(engine::GameObject* o) {
    std::string path = o->Name();
    if (engine::GameObject* p = o->Parent()) path = p->Name() + "/" + path;
    return path;
  }

  engine::Vec2 RandomPoint() {
    return {random_.Range(0.0f, 1080.0f), random_.Range(0.0f, 1920.0f)};
  }

  bool Chance(int percent) { return random_.Range(0, 100) < percent; }

  void Log(std::string line) {
    recent_.push_back(std::move(line));
    if (recent_.size() > 30) recent_.pop_front();
  }

  void Act() {
    auto* ads = S().Find<engine::Ads>();
    if (ads && ads->IsShowing() && Chance(60)) {
      const bool watch = Chance(80);
      Log(watch ? "ad watch" : "ad close");
      watch ? ads->WatchToEnd() : ads->Close();
      Frames(1);
      return;
    }
    const int roll = random_.Range(0, 100);
    if (roll < 40) {
      TapSomething(1);
    } else if (roll < 48) {
      TapSomething(random_.Range(2, 4));
    } else if (roll < 56) {
      const engine::Vec2 p = RandomPoint();
      Log("tap " + Point(p));
      Touched();
      Pointer().Tap(p);
      Settle();
    } else if (roll < 72) {
      DragFromShelf();
    } else if (roll < 76) {
      SlideAcrossBoard();
    } else if (roll < 79) {
      TapAgainAfterAMoment();
    } else if (roll < 81) {
      Swipe();
    } else if (roll < 96) {
      const int n = random_.Range(1, 30);
      Log("frames " + std::to_string(n));
      Frames(n);
    } else {
      const float seconds = Chance(50) ? random_.Range(2.0f, 4.0f) : random_.Range(10.0f, 11.0f);
      Log("wait " + std::to_string(seconds));
      Frames(static_cast<int>(seconds * 60.0f));
    }
  }

  // A tap (or two or three in quick succession) on one of the things on the screen; home
  // and the table's and panels' buttons more often than the rest.
  void TapSomething(int times) {
    std::vector<engine::GameObject*> targets = Targets();
    std::vector<engine::GameObject*> favourites;
    for (engine::GameObject* o : targets) {
      const std::string& n = o->Name();
      if (n == "HomeBtn" || n == "UserAccept" || n == "UserRefuse" || n == "UserAdd" ||
          n == "ClaimButton" || n == "LoseBtn" || n == "PopItButton" || n == "AdButtonObject" ||
          n == "CloseButton")
        favourites.push_back(o);
    }
    const auto& from = !favourites.empty() && Chance(60) ? favourites : targets;
    if (from.empty()) return;
    const auto pick = [&] {
      return from[static_cast<std::size_t>(random_.Range(0, static_cast<int>(from.size())))];
    };
    engine::GameObject* o = pick();
    // Home ends the game: taken one time in three, so that games get far enough to be won.
    if (o->Name() == "HomeBtn" && !Chance(33)) o = pick();
    const auto at = engine::ScreenHitCenter(o);
    if (!at) return;
    for (int i = 0; i < times; ++i)
      Log("tap " + NameOf(o) + "  # " + Point(*at));
    Touched();
    for (int i = 0; i < times; ++i)
      Pointer().Tap(*at);
    Settle();
  }

  // A tap on something, and a moment later (as the screen it opened appears) another at
  // the same spot.
  void TapAgainAfterAMoment() {
    std::vector<engine::GameObject*> targets = Targets();
    if (targets.empty()) return;
    engine::GameObject* o =
        targets[static_cast<std::size_t>(random_.Range(0, static_cast<int>(targets.size())))];
    const auto at = engine::ScreenHitCenter(o);
    if (!at) return;
    const int gap = random_.Range(2, 30);
    Log("tap " + NameOf(o) + "  # " + Point(*at));
    Log("frames " + std::to_string(gap));
    Log("tap " + Point(*at));
    Touched();
    Pointer().Tap(*at);
    Settle();
    Frames(gap);
    Touched();
    Pointer().Tap(*at);
    Settle();
  }

  // A finger pressed on the pop board and slid across it in many small steps, a frame or
  // two each (bubbles pop as it passes, and the board may turn over under it).
  void SlideAcrossBoard() {
    toyswap::ViewManager* view = toyswap::ViewManager::Instance();
    engine::GameObject* board = view ? view->PopToy.Get() : nullptr;
    const auto centre = engine::ScreenHitCenter(board);
    if (!board || !board->ActiveInHierarchy() || !centre) {
      TapSomething(1);
      return;
    }
    const auto near = [&] {
      return *centre + engine::Vec2{random_.Range(-420.0f, 420.0f), random_.Range(-420.0f, 420.0f)};
    };
    engine::Vec2 p = near();
    Log("press " + Point(p));
    Touched();
    Pointer().Press(p);
    Settle();
    const engine::Vec2 end = near();
    const int steps = random_.Range(8, 40);
    for (int i = 1; i <= steps && failure_.empty(); ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(steps);
      p = engine::Vec2{p.x + (end.x - p.x) * k, p.y + (end.y - p.y) * k};
      Log("move " + Point(p));
      Pointer().Move(p);
      Settle();
      Frames(random_.Range(0, 2));
      Touched();
    }
    Log("release");
    Pointer().Release();
    Settle();
    Touched();
  }

  // A toy of the shown shelf (the trade or the pop shelf) dragged to the table or to
  // anywhere, fast or slowly.
  void DragFromShelf() {
    toyswap::ViewManager* view = toyswap::ViewManager::Instance();
    engine::GameObject* shelf = view ? view->ScorllerContent.Get() : nullptr;
    if ((!shelf || !shelf->ActiveInHierarchy()) && view) shelf = view->PopsScorllerContent.Get();
    if (!shelf || !shelf->ActiveInHierarchy() || shelf->ChildCount() == 0) {
      Swipe();
      return;
    }
    engine::GameObject* button = shelf->Child(
        static_cast<std::size_t>(random_.Range(0, static_cast<int>(shelf->ChildCount()))));
    const auto from = engine::ScreenHitCenter(button);
    if (!from) return;
    std::optional<engine::Vec2> to;
    if (Chance(60)) to = engine::ScreenHitCenter(view->TradeTable.Get());
    if (to)
      *to = *to + engine::Vec2{random_.Range(-250.0f, 250.0f), random_.Range(-150.0f, 150.0f)};
    if (!to) to = RandomPoint();
    const float seconds = random_.Range(0.05f, 0.6f);
    Log("drag " + Point(*from) + " to " + Point(*to) + " over " + std::to_string(seconds) + "  # " +
        button->Name());
    Touched();
    Pointer().Drag(*from, *to, seconds);
    Settle();
  }

  // A press somewhere, a few far jumps, a release.
  void Swipe() {
    engine::Vec2 p = RandomPoint();
    Log("press " + Point(p));
    Touched();
    Pointer().Press(p);
    Settle();
    for (int i = random_.Range(1, 5); i > 0; --i) {
      p = RandomPoint();
      Log("move " + Point(p));
      Pointer().Move(p);
      Settle();
      Touched();
    }
    Log("release");
    Pointer().Release();
    Settle();
    Touched();
  }

  // A touch before the game has rested after a reset: what the engine then holds is the
  // touch's, not the reset's, so that reset is not measured.
  void Touched() {
    lastTouch_ = S().Time();
    restPending_ = false;
  }

  void Settle() {
    for (int i = 0; i < 100000 && !Pointer().Idle() && failure_.empty(); ++i)
      Frame();
    Frame();
  }

  void Frames(int n) {
    for (int i = 0; i < n && failure_.empty(); ++i)
      Frame();
  }

  // --- The checks ------------------------------------------------------------------------

  void Fail(const std::string& what) {
    if (!failure_.empty()) return;
    std::ostringstream out;
    out << "seed " << seed_ << ", action " << action_ << ", game time " << S().Time() << ": "
        << what << "\nthe last actions:\n";
    for (const std::string& line : recent_)
      out << "  " << line << "\n";
    failure_ = out.str();
  }

  std::int64_t OwnedAt(const Books& b, const std::string& id) {
    const auto it = b.owned.find(id);
    return it == b.owned.end() ? 0 : it->second;
  }

  // Owned plus what is at stake on the player's side (until the game settles its toys).
  std::map<std::string, std::int64_t> Holding(const Books& b) {
    std::map<std::string, std::int64_t> h = b.owned;
    if (!b.settled) {
      for (const std::string& id : b.player)
        ++h[id];
    }
    return h;
  }

  void Frame() {
    const int resetsBefore = resets_;
    S().Step(GameFixture::kFrame);
    const Books now = Read();
    const bool reset = resets_ != resetsBefore;
    CheckBooks(books_, now, reset);
    CheckScreens(reset);
    books_ = now;
  }

  void CheckBooks(const Books& was, const Books& now, bool reset) {
    // What the player holds, item by item, and what explains the change.
    std::map<std::string, std::int64_t> change = Holding(now);
    for (const auto& [id, n] : Holding(was))
      change[id] -= n;
    // A trade the bot accepted is done when the game settles its toys or is reset: the
    // bot's toys come, the player's go, and one claim is owed.
    if (was.accepted && !was.settled && (now.settled || reset)) {
      for (const std::string& id : was.bot)
        --change[id];
      for (const std::string& id : was.player)
        ++change[id];
      owed_.push_back(was.reward);
      ++stats_.trades;
    }
    if (reset) ++stats_.resets;
    if (now.player.size() > was.player.size()) ++stats_.drops;
    const std::int64_t coins = now.coins - was.coins;
    if (now.coins < 0) Fail("coins below zero: " + std::to_string(now.coins));
    if (coins < 0) {
      // A purchase: one item came, as many as one purchase gives, for its price.
      bool explained = false;
      for (auto& [id, n] : change) {
        const auto it = catalogue_.find(id);
        if (n == 0 || it == catalogue_.end()) continue;
        if (n == it->second->AmountAwarded && -coins == it->second->Price) {
          n = 0;
          ++stats_.purchases;
          explained = true;
          break;
        }
      }
      if (!explained) Fail(std::to_string(coins) + " coins, and nothing bought for that");
    } else if (coins > 0) {
      bool explained = false;
      for (auto it = owed_.begin(); it != owed_.end() && !explained; ++it) {
        if (coins == *it || coins == 2 * std::int64_t{*it} || coins == 3 * std::int64_t{*it}) {
          owed_.erase(it);
          explained = true;
          ++stats_.claims;
          break;
        }
      }
      if (!explained) Fail("+" + std::to_string(coins) + " coins that no accepted trade owed");
    }
    for (const auto& [id, n] : change) {
      if (n != 0) {
        Fail("toys not conserved: " + id + " " + (n > 0 ? "+" : "") + std::to_string(n) +
             " (owned " + std::to_string(OwnedAt(was, id)) + " -> " +
             std::to_string(OwnedAt(now, id)) + ")");
      }
    }
    if (reset && !owed_.empty())
      Fail("the game was reset with an accepted trade of " + std::to_string(owed_.front()) +
           " unpaid");
    for (const auto& [id, n] : now.owned) {
      if (n < 0) Fail(id + " owned " + std::to_string(n));
    }
  }

  void CheckScreens(bool reset) {
    if (game_.IsActive("WinPanel") && game_.IsActive("LosePanel"))
      Fail("the win and the lose panel are open at once");
    CheckCards();
    CheckTableAtRest();
    CheckBoardAtRest();
    const std::string faces = testing_support::ShelfFacesDisagree();
    if (!faces.empty()) Fail("shelf: " + faces);

    const double quiet = S().Time() - lastTouch_;
    toyswap::TradeTableManager* table = toyswap::TradeTableManager::Instance();
    if (quiet >= kWayOut && table && game_.IsActive("TradeTable") && game_.IsActive("GameCanvas")) {
      auto* ads = S().Find<engine::Ads>();
      const bool panel = game_.IsActive("WinPanel") || game_.IsActive("LosePanel") ||
                         game_.IsActive("PopUpNoCoins") || (ads && ads->IsShowing());
      if (!panel && !(table->CanAct() && !table->IsLocked()))
        Fail("the table is stuck: no panel, and it takes no action (canAct " +
             std::to_string(table->CanAct()) + ", locked " + std::to_string(table->IsLocked()) +
             ")");
    }

    // Every screen and panel ever shown: their buttons' idle loops go on while hidden.
    for (std::size_t i = 0; i < screens_.size(); ++i) {
      if (screens_[i] && screens_[i]->ActiveInHierarchy()) seenScreens_ |= 1u << i;
    }
    // At rest after a reset: the engine holds no more than it did at rest on this screen
    // in the warm-up.
    if (reset) {
      restPending_ = true;
      resetAt_ = S().Time();
    }
    if (restPending_ && S().Time() - resetAt_ >= kRest) {
      restPending_ = false;
      const Live live{S().Get<engine::TweenEngine>().LiveCount(), S().Routines().LiveCount(),
                      S().ObjectCount()};
      // What the engine holds at rest depends on the screen, on the shelf and board shown,
      // and on which screens' idle loops run on hidden: those come with the screens seen.
      std::string screen;
      for (std::size_t i = 0; i < screens_.size(); ++i)
        screen += screens_[i] && screens_[i]->ActiveInHierarchy() ? '1' : '0';
      if (toyswap::ViewManager* view = toyswap::ViewManager::Instance()) {
        screen += " tab " + std::to_string(view->LastTab());
        for (const auto* shelf : {&view->ScorllerContent, &view->PopsScorllerContent})
          screen += " " + std::to_string(shelf->Get() ? (*shelf)->ChildCount() : 0);
        screen += view->PopToy ? " " + view->PopToy->Name() : " no board";
      }
      screen += " seen " + std::to_string(seenScreens_);
      auto& [rest, seen] = rest_[screen];
      std::map<std::string, int>& names = restNames_[screen];
      if (action_ < warmUp_ || seen < 3) {
        for (const auto& [name, n] : ObjectNames())
          names[name] = std::max(names[name], n);
        rest.tweens = std::max(rest.tweens, live.tweens);
        rest.routines = std::max(rest.routines, live.routines);
        rest.objects = std::max(rest.objects, live.objects);
        ++seen;
      } else if (!(live <= rest)) {
        std::string extra;
        for (const auto& [name, n] : ObjectNames()) {
          if (n > names[name]) extra += " " + name + " x" + std::to_string(n - names[name]);
        }
        Fail("at rest after a reset the engine holds " + Show(live) +
             "; at rest on this screen before: " + Show(rest) +
             (extra.empty() ? "" : "; objects beyond those:" + extra));
      }
    }
  }

  // The card that shows is the one the trade earned.
  void CheckCards() {
    toyswap::TradeTableManager* table = toyswap::TradeTableManager::Instance();
    if (!table) return;
    const bool won = table->IsDecided() && table->Reward() > 0;
    const bool stopped = table->IsDecided() && table->Reward() == 0;
    // A win card stays up after the claim's reset only for the frame it hides in.
    if (game_.IsActive("WinPanel") && !won && !game_.IsActive("WinPanel/Card")) return;
    if (game_.IsActive("WinPanel") && stopped) Fail("the win card is up for a stopped trade");
    if (game_.IsActive("LosePanel") && won) Fail("the lose card is up for an accepted trade");
  }

  // The table at rest: nothing moving, and no touch for a while.
  void CheckTableAtRest() {
    toyswap::TradeTableManager* table = toyswap::TradeTableManager::Instance();
    toyswap::ViewManager* view = toyswap::ViewManager::Instance();
    if (!table || !view || !game_.IsActive("TradeTable")) return;
    if (S().Time() - lastTouch_ < 2.5 || table->IsTradePlaying() || table->IsUserHandPlaying() ||
        table->IsBotHandPlaying() || S().Time() - lastMotion_ < 1.0) {
      if (table->IsTradePlaying() || table->IsUserHandPlaying() || table->IsBotHandPlaying())
        lastMotion_ = S().Time();
      return;
    }
    using namespace toyswap::table_layout;
    for (const auto* holder : {&view->UserHolder, &view->BotHolder}) {
      const engine::GameObject* h = holder->Get();
      if (!h) continue;
      const engine::Vec3 at = h->LocalPosition();
      if (!(at == kUserHolder || at == kBotHolder) || h->LocalScale() != engine::Vec3{1, 1, 1})
        Fail(h->Name() + " at rest away from its place: " + std::to_string(at.x) + ", " +
             std::to_string(at.y) + " scale " + std::to_string(h->LocalScale().x));
      for (const engine::GameObject* toy : h->Children()) {
        const engine::Vec3 p = toy->LocalPosition();
        if (std::abs(p.x) > kPileHalf.x + 1e-3f || std::abs(p.y) > kPileHalf.y + 1e-3f)
          Fail("a toy at rest outside its side's room: " + toy->Name() + " at " +
               std::to_string(p.x) + ", " + std::to_string(p.y) + " under " + h->Name());
      }
    }
  }

  // The pop board at rest has its whole width: turns end at the mirrored full width.
  void CheckBoardAtRest() {
    toyswap::ViewManager* view = toyswap::ViewManager::Instance();
    engine::GameObject* board = view ? view->PopToy.Get() : nullptr;
    if (!board || !board->ActiveInHierarchy()) return;
    auto* container = board->GetComponent<toyswap::PopContainer>();
    if (board != board_.Get()) {
      board_ = board;
      boardWidth_ = 0.0f;  // measured at its first rest (a picked board springs in)
    }
    if (!container || container->IsTurning() || S().Time() - lastTouch_ < 1.5) return;
    const float width = std::abs(board->LocalScale().x);
    if (boardWidth_ == 0.0f) boardWidth_ = width;
    if (std::abs(width - boardWidth_) > 1e-3f * boardWidth_)
      Fail("the pop board at rest is " + std::to_string(width) + " wide, not " +
           std::to_string(boardWidth_));
  }

  // How many objects of each name the scene holds (their parents' names too).
  std::map<std::string, int> ObjectNames() {
    std::map<std::string, int> out;
    S().ForEachObject([&](engine::GameObject* o) { ++out[NameOf(o)]; });
    return out;
  }

  std::uint64_t seed_;
  engine::Random random_;
  GameFixture game_;
  std::map<std::string, const toyswap::TradableScriptable*> catalogue_;
  Books books_;
  std::vector<std::int32_t> owed_;  // claims of accepted trades, not yet paid
  int resets_ = 0;
  double lastTouch_ = 0.0;
  bool restPending_ = false;
  double resetAt_ = 0.0;
  std::map<std::string, std::pair<Live, int>> rest_;
  std::map<std::string, std::map<std::string, int>> restNames_;  // objects at rest, by name
  std::vector<engine::Ref<engine::GameObject>> screens_;         // the canvases and panels
  unsigned seenScreens_ = 0;  // a bit for each of screens_ ever shown
  std::deque<std::string> recent_;
  double lastMotion_ = 0.0;                // the last frame a hand or the swap moved
  engine::Ref<engine::GameObject> board_;  // the pop board last seen, and its whole width
  float boardWidth_ = 0.0f;
  int action_ = 0;
  int warmUp_ = 0;
  std::string failure_;

 public:
  struct Stats {
    int drops = 0, trades = 0, claims = 0, purchases = 0, resets = 0;
  } stats_;
  double GameTime() { return S().Time(); }
};

struct Case {
  std::uint64_t seed;
  int actions;
  bool fromConsent = true;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << "seed " << c.seed << ", " << c.actions << " actions";
}

class MonkeyRun : public ::testing::TestWithParam<Case> {};

TEST_P(MonkeyRun, EveryCheckHoldsAfterEveryFrame) {
  engine::Log::SetStderrEnabled(false);
  const Case c = GetParam();
  Monkey monkey(c.seed, c.fromConsent);
  const std::string failure = monkey.Play(c.actions, c.actions / 4);
  engine::Log::SetStderrEnabled(true);
  EXPECT_TRUE(failure.empty()) << failure;
  const Monkey::Stats& st = monkey.stats_;
  std::printf(
      "monkey: seed %llu, %d actions, %.0f s of game time: %d toys dropped, %d trades won, %d "
      "claims, %d purchases, %d resets\n",
      static_cast<unsigned long long>(c.seed), c.actions, monkey.GameTime(), st.drops, st.trades,
      st.claims, st.purchases, st.resets);
}

// The short form, or with TOYSWAP_MONKEY_SEEDS and TOYSWAP_MONKEY_ACTIONS the long one.
std::vector<Case> Seeds() {
  const int seeds = FromEnvironment("TOYSWAP_MONKEY_SEEDS", 6);
  const int actions = FromEnvironment("TOYSWAP_MONKEY_ACTIONS", 500);
  const int first = FromEnvironment("TOYSWAP_MONKEY_FIRST_SEED", 1);
  std::vector<Case> out;
  for (int i = 0; i < seeds; ++i)
    out.push_back({static_cast<std::uint64_t>(first + i), actions});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Seeded, MonkeyRun, ::testing::ValuesIn(Seeds()));

// Every seed that once broke a check, played as far as it broke.
const Case kOnceFailed[] = {
    {100, 1220, false},   // measured the rest after touches that followed the reset
    {303, 1925, false},   // measured the rest while the pop screen's entry still ran
    {2027, 1320, false},  // the win panel's arrow swept on behind the hidden panel
    {2024, 2500, false},  // landing stars under a table hidden before they played stayed
};
INSTANTIATE_TEST_SUITE_P(OnceFailed, MonkeyRun, ::testing::ValuesIn(kOnceFailed));

}  // namespace
}  // namespace reliability
