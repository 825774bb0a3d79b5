#pragma once
// A long trade game for the benchmarks: the trade screen with 40 toys (or another number) on
// each side, then played in rounds of 3 s in which everything on the table moves at once.

#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "game/shelf/TradableBtn.h"
#include "game/trade/TradeTableManager.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "support/Game.h"

namespace bench {

// Each round (180 frames) is one trade game: both piles are laid and fly in, the player
// touches Accept (both hands press, the piles swap, the win panel opens and every bot toy is
// credited), the shelf refills twice and the slider moves every 0.3 s. The next round's reset
// claims the win.
class TradeRounds {
 public:
  explicit TradeRounds(Game& game, int toys = 40) : game_(game), toys_(toys) {}

  // From the main menu to the trade screen, then the toys on each side. False (and why)
  // when the scene lacks what the rounds play on.
  bool Setup(std::string* why) {
    game_.Tap("TradeModeButton");
    game_.Wait(1.5);
    view_ = toyswap::ViewManager::Instance();
    table_ = toyswap::TradeTableManager::Instance();
    if (!view_ || !table_ || !view_->ScorllerContent.Get()) {
      *why = "no trade table";
      return false;
    }
    while (!FillStep())
      game_.Frames(1);
    game_.Wait(1.5);
    return true;
  }

  // One step of laying the piles: a tenth of the player's toys, dropped from the shelf's
  // buttons as a drag would drop them (the first wakes the table and brings the bot's first
  // toy), and as many of the bot's. True once both piles are full.
  bool FillStep() {
    std::vector<toyswap::TradableBtn*> buttons;
    for (engine::GameObject* b : view_->ScorllerContent.Get()->Children()) {
      if (auto* tb = b->GetComponent<toyswap::TradableBtn>()) buttons.push_back(tb);
    }
    if (buttons.empty()) return true;
    const int step = (toys_ + kFillSteps - 1) / kFillSteps;
    for (int i = 0; i < step && UserToys() < toys_; ++i) {
      const int n = UserToys();
      buttons[static_cast<std::size_t>(n) % buttons.size()]->DropIt(
          {spread_.Range(-1.7f, 1.7f), spread_.Range(1.1f, 2.5f)}, 2.6f);
    }
    for (int i = 0; i < step && BotToys() < toys_; ++i)
      table_->BotAddElement();
    return UserToys() >= toys_ && BotToys() >= toys_;
  }

  int BotToys() const {
    const engine::GameObject* pile = view_->BotHolder.Get();
    return pile ? static_cast<int>(pile->ChildCount()) : 0;
  }
  int UserToys() const {
    const engine::GameObject* pile = view_->UserHolder.Get();
    return pile ? static_cast<int>(pile->ChildCount()) : 0;
  }

  // The script's part for frame `f` of a run, in rounds of 180 frames.
  void Before(int f) {
    const int t = f % kGameFrames;
    if (t == 0 && view_->TradeSettled()) {
      // A new game: the last one's win is claimed by the reset (a game has one result), and
      // both piles are laid again over the next frames, so their toys fly in together.
      if (engine::GameObject* panel = view_->WinPanel.Get()) panel->SetActive(false);
      if (toyswap::GameManager* manager = toyswap::GameManager::Instance()) manager->Reset();
      filling_ = true;
    }
    if (filling_) filling_ = !FillStep();
    if (t == kAcceptAt) {
      // The player is ahead, so that the bot accepts.
      if (table_->UserScore <= table_->BotScore)
        table_->AddUserScore(table_->BotScore - table_->UserScore + 5);
      game_.Pointer().Tap(game_.Point("UserAccept"));
    }
    if (t == 1 || t == 90) {
      static const char* const kTabs[] = {"PlushTab", "SpinnerTab", "FidgetTab", "PopTab"};
      game_.Pointer().Tap(game_.Point(kTabs[tab_++ % 4]));
    }
    if (t > 10 && t < kAcceptAt + 100 && t % 18 == 0) {
      if ((t / 18) % 2 == 0) {
        table_->AddBotScore(1);
      } else {
        table_->AddUserScore(1);
      }
    }
  }

  static constexpr int kGameFrames = 180;  // a round: one whole trade game, 3 s
  // The round's frame of the player's accept; both hands are out 40 frames later and the
  // piles swap 100 frames later.
  static constexpr int kAcceptAt = 20;
  static constexpr int kFillSteps = 10;  // frames over which a round lays its piles

  toyswap::TradeTableManager* Table() const { return table_; }
  // Whether the win panel is showing.
  bool WinShown() const {
    const engine::GameObject* panel = view_->WinPanel.Get();
    return panel && panel->ActiveInHierarchy();
  }

 private:
  Game& game_;
  int toys_;
  toyswap::ViewManager* view_ = nullptr;
  toyswap::TradeTableManager* table_ = nullptr;
  int tab_ = 0;
  bool filling_ = false;
  engine::Random spread_{7};
};

}  // namespace bench
