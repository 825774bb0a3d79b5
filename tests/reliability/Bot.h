#pragma once

// A scripted player for long runs: it looks at the game's state dump (what the headless
// driver's `dump` prints) and answers with the next lines of play script, as a person
// would: it trades toys at the table, buys toys it can afford, claims its wins (now and
// then through the rewarded ad), and pops pop-it boards. Its choices come from its own
// seeded source, so a seed replays a whole run.

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"

namespace reliability {

using Json = nlohmann::json;

struct Toy {
  std::int32_t price = 0;
  std::int32_t score = 0;
  std::int32_t award = 1;  // pieces one purchase gives
};

// The shipped catalogue's prices and scores, by item identifier.
inline std::map<std::string, Toy> CatalogueToys(const std::string& catalogueJson) {
  std::map<std::string, Toy> out;
  const Json doc = Json::parse(catalogueJson);
  for (const char* array : {"Toys", "Pops"}) {
    for (const Json& r : doc[array]) {
      out[r["category"].get<std::string>() + std::to_string(r["index"].get<int>())] =
          Toy{r["price"].get<std::int32_t>(), r["tradeScore"].get<std::int32_t>(),
              r["amountAwarded"].get<std::int32_t>()};
    }
  }
  return out;
}

class Bot {
 public:
  // What a move was, for whoever checks the game's books.
  enum class Move {
    Wait,     // waits or gestures that change nothing of the player's
    Drop,     // a toy dragged onto the table
    Buy,      // a shelf button of a toy for sale tapped
    Claim,    // the win panel's plain claim
    WatchAd,  // the rewarded ad watched to its end
    Lose,     // the lose panel's button
    Home,     // the home button
    Pop,      // a bubble tapped
    Other,    // a table button, a tab, a screen button
  };
  struct Step {
    std::string script;  // one or more lines of play script
    Move move = Move::Wait;
    std::string item;  // Drop, Buy: the toy
  };

  Bot(std::uint64_t seed, std::map<std::string, Toy> toys)
      : random_(seed), toys_(std::move(toys)) {}

  // Wanted: trade games and pop boards, in this proportion of visits to the pop screen.
  void Aim(int tradeGames, int popBoards) {
    wantTrades_ = tradeGames;
    wantPops_ = popBoards;
  }
  // Short trade games: one or two toys, then trade or cancel at once.
  void Hurry(bool hurry) { hurry_ = hurry; }
  int TradeGames() const { return tradeGames_; }
  int PopBoards() const { return popBoards_; }
  bool Done() const { return tradeGames_ >= wantTrades_ && popBoards_ >= wantPops_; }

  // The next move from the state the game is in. `adShowing`: the rewarded ad's overlay is
  // on the screen.
  Step Next(const Json& state, bool adShowing) {
    const std::string screen = state.value("screen", "");
    std::set<std::string> active;
    for (const Json& name : state["active"])
      active.insert(name.get<std::string>());
    if (adShowing)
      return {Chance(85) ? "ad watch\nwait 0.3" : "ad close\nwait 0.3", Move::WatchAd, {}};
    if (!active.contains("WinPanel")) winShown_ = 0;
    if (!active.contains("LosePanel")) loseShown_ = false;
    if (!active.contains("PopUpNoCoins")) popUpShown_ = false;
    // A screen that a touch closed ignores touches for a quarter of a second.
    if (screen == "consent") return {"tap AcceptButton\nwait 0.3", Move::Other, {}};
    if (active.contains("WinPanel")) return OnWinPanel();
    if (active.contains("LosePanel")) {
      if (!loseShown_) {
        loseShown_ = true;
        return {"wait 1.5", Move::Wait, {}};
      }
      ++tradeGames_;
      return {"tap LosePanel/LoseBtn\nwait 0.3", Move::Lose, {}};
    }
    if (active.contains("PopUpNoCoins")) {
      if (!popUpShown_) {
        popUpShown_ = true;
        return {"wait 1", Move::Wait, {}};
      }
      return {"tap PopUpContainer/CloseButton\nwait 0.5", Move::Other, {}};
    }
    if (screen == "menu") {
      // The first visit goes to the pop screen when boards are wanted, so that every screen
      // has been seen early in the run.
      const bool pop = popBoards_ < wantPops_ &&
                       (menuVisits_++ == 0 || tradeGames_ >= wantTrades_ ||
                        random_.Range(0, wantTrades_ + wantPops_ * 10) < wantPops_ * 10);
      return {
          pop ? "tap PopModeButton\nwait 1.6" : "tap TradeModeButton\nwait 1.6", Move::Other, {}};
    }
    if (screen == "trade") return OnTable(state);
    if (screen == "pop") return OnPopScreen(state);
    return {"wait 0.5", Move::Wait, {}};
  }

 private:
  bool Chance(int percent) { return random_.Range(0, 100) < percent; }
  // A sideways swipe along the shelf, either way, that scrolls it.
  std::string Swipe() {
    return Chance(50) ? "drag 900,300 to 200,300 over 0.3\nwait 0.8"
                      : "drag 200,300 to 900,300 over 0.3\nwait 0.8";
  }

  template <class T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(random_.Range(0, static_cast<int>(from.size())))];
  }

  Step OnWinPanel() {
    // Its pieces come in one after the other; the plain claim is the last, after 1.9 s.
    if (winShown_ == 0) {
      winShown_ = 1;
      return {"wait 2", Move::Wait, {}};
    }
    if (winShown_ == 1 && Chance(30)) {
      winShown_ = 2;  // an ad, or its notice when there is none
      return {"tap AdButtonObject\nwait 0.3", Move::Other, {}};
    }
    if (winShown_ == 2) {
      winShown_ = 3;
      return {"wait 1.2", Move::Wait, {}};  // the notice hides itself
    }
    ++tradeGames_;
    return {"tap WinPanel/LoseBtn/ClaimButton\nwait 0.3", Move::Claim, {}};
  }

  Step OnTable(const Json& s) {
    if (!s["canAct"].is_boolean() || !s["canAct"].get<bool>() || s["tableLocked"] == true) {
      return {"wait 0.4", Move::Wait, {}};
    }
    if (tradeGames_ >= wantTrades_) return {"tap HomeBtn\nwait 1", Move::Home, {}};
    const Json& pile = s["table"]["player"];
    const int coins = s["coins"].get<int>();
    // Only what a finger can reach: a toy scrolled out of the shelf's window is brought
    // in by a sideways swipe first.
    std::vector<std::string> owned, forSale;
    const Json& inView = s["shelfInView"];
    bool ownedOutOfView = false;
    for (const Json& idJson : s["shelf"]) {
      const std::string id = idJson.get<std::string>();
      const bool seen = std::find(inView.begin(), inView.end(), idJson) != inView.end();
      if (!seen && s["owned"].value(id, 0) > 0) ownedOutOfView = true;
    }
    for (const Json& idJson : inView) {
      const std::string id = idJson.get<std::string>();
      const int count = s["owned"].value(id, 0);
      if (count > 0) owned.push_back(id);
      const auto toy = toys_.find(id);
      if (count == 0 && toy != toys_.end()) forSale.push_back(id);
    }
    const int user = s["scores"]["user"].get<int>();
    const int bot = s["scores"]["bot"].get<int>();
    if (pile.empty()) {
      // Sometimes shop or look at another tab first; now and then go home and back.
      if (!forSale.empty() && coins > 150 && Chance(hurry_ ? 10 : 25)) {
        const std::string id = Pick(forSale);
        return {"tap ScorllerContent/" + id + "\nwait 0.3", Move::Buy, id};
      }
      if (owned.empty() && ownedOutOfView) return {Swipe(), Move::Other, {}};
      if (owned.empty() || Chance(10)) {
        static const std::vector<std::string> tabs = {"PopTab", "PlushTab", "SpinnerTab",
                                                      "FidgetTab"};
        return {"tap " + Pick(tabs) + "\nwait 0.7", Move::Other, {}};
      }
      if (Chance(2)) return {"tap HomeBtn\nwait 1", Move::Home, {}};
      const std::string id = Pick(owned);
      return {"drag ScorllerContent/" + id + " to TradeTable over 0.35\nwait 1.2", Move::Drop, id};
    }
    // A game under way: even it up, ask for more, trade, or now and then give up.
    const int d = bot - user;
    if (hurry_) {
      if (d > 0 && !owned.empty() && pile.size() < 2) {
        const std::string id = Pick(owned);
        return {"drag ScorllerContent/" + id + " to TradeTable over 0.35\nwait 0.4", Move::Drop,
                id};
      }
      return {d <= 0 || Chance(50) ? "tap UserAccept\nwait 1.5" : "tap UserRefuse\nwait 1.5",
              Move::Other,
              {}};
    }
    if (Chance(4)) return {"tap UserRefuse\nwait 1.5", Move::Other, {}};
    if (d <= 0 && Chance(70)) return {"tap UserAccept\nwait 1.5", Move::Other, {}};
    if (d > 0 && !owned.empty() && pile.size() < 6 && Chance(60)) {
      const std::string id = Pick(owned);
      return {"drag ScorllerContent/" + id + " to TradeTable over 0.35\nwait 0.4", Move::Drop, id};
    }
    if (Chance(50)) return {"tap UserAdd\nwait 1.5", Move::Other, {}};
    return {"tap UserAccept\nwait 1.5", Move::Other, {}};
  }

  Step OnPopScreen(const Json& s) {
    const Json& pop = s["pop"];
    if (popBoards_ >= wantPops_ || pop["board"].is_null()) {
      return {"tap HomeBtn\nwait 1", Move::Home, {}};
    }
    const int left = pop["left"].is_number() ? pop["left"].get<int>() : 0;
    const std::string board = pop["board"].get<std::string>();
    // A board is done when it turns over: its count goes back up on the same board.
    if (board == lastBoard_ && left > lastLeft_) ++popBoards_;
    lastBoard_ = board;
    lastLeft_ = left;
    if (popBoards_ >= wantPops_) return {"tap HomeBtn\nwait 1", Move::Home, {}};
    if (left == lastBoardStart_ && Chance(3)) {
      // Another pop-it from the shelf: one the player owns.
      std::vector<std::string> owned;
      for (const Json& idJson : s["shelf"]) {
        if (s["owned"].value(idJson.get<std::string>(), 0) > 0)
          owned.push_back(idJson.get<std::string>());
      }
      if (!owned.empty()) {
        lastBoard_.clear();
        return {"tap PopsScorllerContent/" + Pick(owned) + "\nwait 0.6", Move::Other, {}};
      }
    }
    std::vector<std::pair<double, double>> fresh;
    for (const Json& b : pop["bubbles"]) {
      if (!b[2].get<bool>()) fresh.emplace_back(b[0].get<double>(), b[1].get<double>());
    }
    if (fresh.empty()) return {"wait 0.5", Move::Wait, {}};  // turning over
    lastBoardStart_ = static_cast<int>(pop["bubbles"].size());
    const auto& [x, y] = Pick(fresh);
    return {"tap " + std::to_string(x) + "," + std::to_string(y), Move::Pop, {}};
  }

  engine::Random random_;
  std::map<std::string, Toy> toys_;
  int wantTrades_ = 0;
  int wantPops_ = 0;
  int tradeGames_ = 0;
  int popBoards_ = 0;
  bool hurry_ = false;
  int menuVisits_ = 0;
  int winShown_ = 0;
  bool loseShown_ = false;
  bool popUpShown_ = false;
  std::string lastBoard_;
  int lastLeft_ = 0;
  int lastBoardStart_ = -1;
};

}  // namespace reliability
