#pragma once

#include <cstdint>
#include <vector>

#include "game/trade/BotDecision.h"
#include "platform/core/Action.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace toyswap {

class ViewManager;

// Owns one trade game at the table: the two scores, the fairness slider, the bot's answers
// to the player's three table actions, and the three timelines that act them out (the
// player's hand, the bot's hand, the swap of the piles).
//
// Every answer is decided on d = BotScore - UserScore at the moment the button is touched,
// by the bot's rule (BotDecision.h); only the narrow band 2 <= d <= 4 tosses a coin, on
// the scene's seeded random source, so a seed replays a whole game. Three flags keep actions from
// overlapping: CanDoOtherAction is false while an action is under way (from the touch until the
// bot's answer is over: its "no", or the landing of the toy it adds; a toy that lands from the
// first drop never ends someone else's action), LockTable is true once the game is decided, and the
// pop-up lock is held while a pop-up is open. The two locks are separate reasons: a pop-up that
// closes gives back only its own. A touch while the player's hand is still out is refused without
// taking the guard. A game reset clears all three, and stops the hand and swap timelines
// that are still running without completing them, so leaving the table mid-trade never
// announces a win or a loss afterwards; a trade the bot had accepted is still honoured by
// the screen director, which hears of the acceptance at once.
//
// A scene singleton: a duplicate destroys its own object. The scene sets every reference
// before creation; the holders that the swap moves are expected to be the screen
// director's UserHolder and BotHolder.
class TradeTableManager : public engine::Component {
 public:
  static inline engine::SingletonSlot<TradeTableManager> instance;
  static TradeTableManager* Instance() { return instance.Get(); }

  std::int32_t BotScore = 0;
  std::int32_t UserScore = 0;

  engine::Ref<engine::GameObject> UserHand, BotHand;
  engine::Ref<engine::GameObject> UserTransform, BotTransform;
  engine::Ref<engine::GameObject> BotAngryMessage;
  engine::Ref<engine::GameObject> BotAddMoreBtn, BotTardeBtn, BotCancelBtn;
  engine::Template DropObject;  // the bot's table toy

  void AddUserScore(std::int32_t Score);
  void AddBotScore(std::int32_t score);
  // 0.5 on an empty table, else (bot - user) / (bot + user) + 0.5, unclamped.
  float ScoreFairness() const;
  TradeFairness ShouldBotTrade() const;

  // The player's three actions; Pos is the touched button, which the player's hand presses.
  void AddMore(engine::GameObject* Pos);
  void InitiateTrade(engine::GameObject* Pos);
  void CancelTrade(engine::GameObject* Pos);

  // The bot puts one random toy on its side. Its landing ends nobody's action: the table
  // takes the next action once the bot's answer to an action has landed (see Respond).
  void BotAddElement() { AddBotToy(false); }
  // The bot's hand presses Pos (it restarts from above if it was on its way); `action`
  // runs when the hand has gone again.
  void AnimateBotHand(engine::GameObject* Pos, engine::Action action);
  // Pop-ups lock the table while they are open; the lock of a decided game stays.
  void LockThisTable(bool lockit) { popUpLock_ = lockit; }

  // Read-only views for the state dump and the tests.
  bool CanAct() const { return CanDoOtherAction; }
  bool IsLocked() const { return LockTable || popUpLock_; }
  // The bot has accepted or the player has cancelled: the table takes no more toys.
  bool IsDecided() const { return LockTable; }
  std::int32_t Reward() const { return AmountToWin; }
  bool IsUserHandPlaying() const { return UserHandSequence.IsPlaying(); }
  bool IsBotHandPlaying() const { return BotHandSequence.IsPlaying(); }
  bool IsTradePlaying() const { return Tradesequence.IsPlaying(); }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  // Takes an action if the guard lets it: clears CanDoOtherAction and returns true.
  bool TakeAction();
  // The bot's answer to `action`, acted out on the touched button.
  void Answer(TableAction action, engine::GameObject* Pos);
  void Respond(BotAnswer::Kind answer, engine::GameObject* Pos, std::int32_t reward);
  void MoveSlider();
  // The screen director that hears the win and the loss.
  ViewManager* Director();

  void BotSayNo();
  // endsAction: the toy is the bot's answer to the action under way, which its landing ends.
  void AddBotToy(bool endsAction);
  engine::Vec3 RandomPosition();
  void Reset();

  void AnimateUserHand(engine::GameObject* Pos, engine::Action action, engine::Action BotReaction);
  void LetsTrade();
  // A hand timeline stopped midway leaves the hand and the button it pressed mid-punch:
  // they get their resting scale back.
  struct Pressed {
    engine::Ref<engine::GameObject> button;
    engine::Vec3 restScale{1, 1, 1};
  };
  static void RestoreScale(const engine::Ref<engine::GameObject>& object, engine::Vec3 scale);
  void ParkUserHand();
  void ParkBotHand();

  bool CanDoOtherAction = true;
  bool LockTable = false;
  bool popUpLock_ = false;
  std::int32_t AmountToWin = 0;
  engine::Ref<ViewManager> View;

  engine::Sequence Tradesequence, UserHandSequence, BotHandSequence;
  std::vector<engine::Tween> sliderTweens_;  // running slider moves, stopped by a reset
  engine::Vec3 userHandScale_{1, 1, 1}, botHandScale_{1, 1, 1};
  Pressed userPressed_, botPressed_;
  engine::Event::ListenerId resetListener_ = 0;
};

}  // namespace toyswap
