#include "game/trade/TradeTableManager.h"
#include "game/trade/TableLayout.h"

#include <algorithm>
#include <string>

#include "game/economy/PriceManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/RobotFace.h"
#include "game/trade/TableReaction.h"
#include "game/trade/TableToys.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTweens.h"

namespace toyswap {
namespace {

// Where the hands wait, off screen, and how they press.
using table_layout::kBotHandPark;
using table_layout::kUserHandPark;
constexpr float kUserHandStopY = -0.8f;  // the player's hand stops here, whatever the button
constexpr float kBotHandAbove = 0.4f;    // the bot's hand stops this far above its button
constexpr float kHandTravel = 0.4f;      // each way
constexpr float kBotHandDelay = 0.4f;    // the bot thinks before it moves
constexpr float kHandPunchTime = 0.6f;
constexpr float kButtonPunchTime = 0.5f;
constexpr engine::Vec3 kHandPunch{0.1f, 0.1f, 0.1f};
constexpr engine::Vec3 kButtonPunch{-0.15f, -0.15f, -0.15f};

// The swap: the piles step aside, then take each other's place.
constexpr float kBotAsideX = -2.3f;
constexpr float kUserAsideX = 2.9f;
constexpr float kSwapStep = 0.4f;

// Where the bot's toys enter and land.
constexpr engine::Vec3 kBotToyEntry{0.0f, 8.0f, 0.0f};
constexpr float kBotToyFlight = 0.6f;
constexpr float kLandMinX = -1.75f, kLandMaxX = 1.83f;
constexpr float kLandMinY = 3.75f, kLandMaxY = 4.96f;

constexpr float kSliderTime = 0.3f;

// The rewards of an accepted trade.
constexpr std::int32_t kRewardBotHappy = 50;
constexpr std::int32_t kRewardFair = 150;
constexpr std::int32_t kRewardClose = 200;

// 32-bit two's-complement arithmetic through unsigned numbers: wraps instead of
// overflowing (the conversion back to signed is modular).
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// 2 <= d <= 4 as one unsigned comparison: d - 2, taken as unsigned, is at most 2.
bool IsCloseCall(std::int32_t d) {
  return static_cast<std::uint32_t>(d) - 2u <= 2u;
}

void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* o = ref.Get()) o->SetActive(shown);
}

}  // namespace

void TradeTableManager::OnCreated() {
  if (!instance.TryRegister(this)) {
    GetScene().Destroy(Object());
    return;
  }
  if (engine::GameObject* hand = UserHand.Get()) userHandScale_ = hand->LocalScale();
  if (engine::GameObject* hand = BotHand.Get()) botHandScale_ = hand->LocalScale();
  // The table stays hidden until the first trade screen, so the manager's start comes
  // late; the game reset must be heard from the first one on. The game manager is made
  // before every other part of the scene.
  if (GameManager* gm = GameManager::Instance()) {
    resetListener_ = gm->OnResetGame.Add([self = engine::Ref<TradeTableManager>(this)] {
      if (TradeTableManager* table = self.Get()) table->Reset();
    });
  }
  View = ViewManager::Instance();
}

void TradeTableManager::OnDestroyed() {
  if (resetListener_ == 0) return;
  if (GameManager* gm = GameManager::Instance()) gm->OnResetGame.Remove(resetListener_);
  resetListener_ = 0;
}

ViewManager* TradeTableManager::Director() {
  if (!View) View = ViewManager::Instance();
  return View.Get();
}

// --- Scores ------------------------------------------------------------------------------

void TradeTableManager::AddUserScore(std::int32_t Score) {
  UserScore = WrapAdd(UserScore, Score);
  MoveSlider();
}

void TradeTableManager::AddBotScore(std::int32_t score) {
  BotScore = WrapAdd(BotScore, score);
  MoveSlider();
}

float TradeTableManager::ScoreFairness() const {
  const std::int32_t sum = WrapAdd(BotScore, UserScore);
  if (sum == 0) return 0.5f;
  return (static_cast<float>(BotScore) - static_cast<float>(UserScore)) / static_cast<float>(sum) +
         0.5f;
}

void TradeTableManager::MoveSlider() {
  ViewManager* view = ViewManager::Instance();
  engine::Slider* slider = view ? view->FairnessSlider.Get() : nullptr;
  if (!slider) return;
  // An earlier move is left to run: the newer one, updated after it, has the last word.
  std::erase_if(sliderTweens_, [](const engine::Tween& t) { return !t.IsPlaying(); });
  sliderTweens_.push_back(engine::TweenSliderValue(slider, ScoreFairness(), kSliderTime));
}

std::int32_t TradeTableManager::Difference() const {
  return WrapSub(BotScore, UserScore);
}

TradeFairness TradeTableManager::ShouldBotTrade() const {
  const std::int32_t d = Difference();
  if (UserScore == 0) return TradeFairness::unfair;
  if (d < 0) return TradeFairness::bothappy;
  if (d == 0) return TradeFairness::fair;
  if (IsCloseCall(d)) return TradeFairness::intermediate;
  return TradeFairness::unfair;
}

// --- The player's actions ----------------------------------------------------------------

bool TradeTableManager::TakeAction() {
  // The hand still out would drop the new action's press, and its answer with it.
  if (LockTable || popUpLock_ || !CanDoOtherAction || UserHandSequence.IsPlaying()) return false;
  CanDoOtherAction = false;
  return true;
}

int TradeTableManager::Draw() {
  return GetScene().Rng().Range(0, 2);
}

void TradeTableManager::AddMore(engine::GameObject* Pos) {
  if (!TakeAction()) return;
  const std::int32_t d = Difference();
  Answer answer = Answer::Refuse;
  if (UserScore == 0) {
    answer = Answer::Refuse;
  } else if (d <= 0) {
    answer = Answer::BotAdds;
  } else if (IsCloseCall(d)) {
    answer = Draw() == 1 ? Answer::BotAdds : Answer::Refuse;
  }
  Respond(answer, Pos, 0);
}

void TradeTableManager::InitiateTrade(engine::GameObject* Pos) {
  if (!TakeAction()) return;
  const std::int32_t d = Difference();
  if (UserScore == 0) {
    Respond(Answer::Refuse, Pos, 0);
  } else if (d < 0) {
    Respond(Answer::Accept, Pos, kRewardBotHappy);
  } else if (d == 0) {
    Respond(Answer::Accept, Pos, kRewardFair);
  } else if (IsCloseCall(d) && Draw() == 1) {
    Respond(Answer::Accept, Pos, kRewardClose);
  } else {
    Respond(Answer::Refuse, Pos, 0);
  }
}

void TradeTableManager::CancelTrade(engine::GameObject* Pos) {
  if (!TakeAction()) return;
  Respond(Answer::Lose, Pos, 0);
}

void TradeTableManager::Respond(Answer answer, engine::GameObject* Pos, std::int32_t reward) {
  const engine::Ref<TradeTableManager> self(this);
  switch (answer) {
    case Answer::Refuse:
      RobotFace::Show(RobotFace::Face::Thinking);
      AnimateUserHand(Pos,
                      [self] {
                        if (TradeTableManager* t = self.Get()) t->BotSayNo();
                      },
                      {});
      break;
    case Answer::BotAdds:
      RobotFace::Show(RobotFace::Face::Thinking);
      AnimateUserHand(
          Pos,
          [self] {
            if (TradeTableManager* t = self.Get()) t->AddBotToy(true);
          },
          [self] {
            if (TradeTableManager* t = self.Get()) t->AnimateBotHand(t->BotAddMoreBtn.Get(), {});
          });
      break;
    case Answer::Accept:
      RobotFace::Show(RobotFace::Face::Pleased);
      AmountToWin = reward;
      LockTable = true;
      // Decided: from here the bot's toys and the reward are the player's, saved as such,
      // whatever is pressed next.
      if (PriceManager* pm = PriceManager::Instance()) {
        ViewManager* view = Director();
        pm->AcceptTrade(TableToyIds(view ? view->BotHolder.Get() : nullptr), reward);
      }
      AnimateBotHand(BotTardeBtn.Get(), {});
      AnimateUserHand(Pos,
                      [self] {
                        if (TradeTableManager* t = self.Get()) t->LetsTrade();
                      },
                      {});
      break;
    case Answer::Lose:
      RobotFace::Show(RobotFace::Face::Sad);
      LockTable = true;
      AnimateUserHand(Pos,
                      [self] {
                        TradeTableManager* t = self.Get();
                        if (!t) return;
                        t->AnimateBotHand(t->BotCancelBtn.Get(), [self] {
                          TradeTableManager* table = self.Get();
                          if (ViewManager* view = table ? table->Director() : nullptr)
                            view->LoseGame();
                        });
                      },
                      {});
      break;
  }
}

void TradeTableManager::BotSayNo() {
  TableReaction::Refused();
  SetShown(BotAngryMessage, true);
  CanDoOtherAction = true;
}

// --- The bot's toys ----------------------------------------------------------------------

engine::Vec3 TradeTableManager::RandomPosition() {
  engine::Random& rng = GetScene().Rng();
  const float x = rng.Range(kLandMinX, kLandMaxX);
  const float y = rng.Range(kLandMinY, kLandMaxY);
  return {x, y, 0.0f};
}

void TradeTableManager::AddBotToy(bool endsAction) {
  ViewManager* view = ViewManager::Instance();
  PriceManager* pm = PriceManager::Instance();
  const TradableScriptable* toy = pm ? pm->GetRandomElementForBot() : nullptr;
  engine::GameObject* copy =
      (view && toy) ? GetScene().Instantiate(DropObject, view->BotHolder.Get(), true) : nullptr;
  if (!copy) {
    // Nothing to put on the table: the bot has nothing to say, and the table moves on.
    if (endsAction) CanDoOtherAction = true;
    return;
  }
  const std::string id = ItemId(*toy);
  RobotFace::Show(RobotFace::Face::Pleased, TableReaction::kPleasedSeconds);
  copy->SetName(id);
  copy->SetPosition(kBotToyEntry);
  const std::int32_t order = view->GetIncrementLayers();
  if (auto* item = copy->GetComponent<InstatiatedSprite>())
    item->InitiateItem(toy->TradableSprite, order, id);
  const engine::Ref<TradeTableManager> self(this);
  const engine::Ref<engine::GameObject> landed(copy);
  engine::TweenMove(copy, RandomPosition(), kBotToyFlight).OnComplete([self, landed, endsAction] {
    engine::GameObject* o = landed.Get();
    if (!o) return;  // a reset took it off the table, and freed the table itself
    PlaceLandingStars(o->GetScene(), o->Position());
    TableReaction::Landed();
    if (TradeTableManager* t = self.Get(); t && endsAction) t->CanDoOtherAction = true;
  });
  AddBotScore(toy->TradeScore);
}

// --- Timelines ---------------------------------------------------------------------------

void TradeTableManager::RestoreScale(const engine::Ref<engine::GameObject>& object,
                                     engine::Vec3 scale) {
  if (engine::GameObject* o = object.Get()) o->SetLocalScale(scale);
}

void TradeTableManager::ParkUserHand() {
  RestoreScale(UserHand, userHandScale_);
  RestoreScale(userPressed_.button, userPressed_.restScale);
  userPressed_ = {};
}

void TradeTableManager::ParkBotHand() {
  RestoreScale(BotHand, botHandScale_);
  RestoreScale(botPressed_.button, botPressed_.restScale);
  botPressed_ = {};
}

void TradeTableManager::AnimateUserHand(engine::GameObject* Pos, engine::Action action,
                                        engine::Action BotReaction) {
  if (UserHandSequence.IsPlaying()) return;
  UserHandSequence.Kill();
  engine::GameObject* hand = UserHand.Get();
  if (!hand || !Pos) {
    // Nothing to press with or on: the answer still follows.
    engine::RunIfSet(action);
    engine::RunIfSet(BotReaction);
    return;
  }
  const engine::Vec3 p = Pos->Position();
  userPressed_ = {Pos, Pos->LocalScale()};
  hand->SetPosition(kUserHandPark);
  hand->SetActive(true);
  const engine::Ref<engine::GameObject> handRef(hand);
  const engine::Ref<TradeTableManager> self(this);
  UserHandSequence = engine::Sequence::Create(GetScene());
  UserHandSequence.BindTo(this)
      .Append(engine::TweenMove(hand, {p.x, kUserHandStopY, p.z}, kHandTravel))
      .Append(engine::PunchScale(hand, kHandPunch, kHandPunchTime, 10, 1.0f))
      .Join(engine::PunchScale(Pos, kButtonPunch, kButtonPunchTime, 10, 1.0f))
      .Append(engine::TweenMove(hand, kUserHandPark, kHandTravel))
      .OnComplete(
          [self, handRef, action = std::move(action), BotReaction = std::move(BotReaction)] {
            if (TradeTableManager* t = self.Get()) t->userPressed_ = {};
            engine::RunIfSet(action);
            engine::RunIfSet(BotReaction);
            if (engine::GameObject* h = handRef.Get()) h->SetActive(false);
          })
      .Play();
}

void TradeTableManager::AnimateBotHand(engine::GameObject* Pos, engine::Action action) {
  if (BotHandSequence.IsPlaying()) {
    BotHandSequence.Kill();
    ParkBotHand();
  }
  engine::GameObject* hand = BotHand.Get();
  if (!hand || !Pos) {
    engine::RunIfSet(action);
    return;
  }
  const engine::Vec3 p = Pos->Position();
  botPressed_ = {Pos, Pos->LocalScale()};
  hand->SetPosition(kBotHandPark);
  hand->SetActive(true);
  const engine::Ref<engine::GameObject> handRef(hand);
  const engine::Ref<TradeTableManager> self(this);
  BotHandSequence = engine::Sequence::Create(GetScene());
  BotHandSequence.BindTo(this)
      .AppendInterval(kBotHandDelay)
      .Append(engine::TweenMove(hand, {p.x, p.y + kBotHandAbove, p.z}, kHandTravel))
      .Append(engine::PunchScale(hand, kHandPunch, kHandPunchTime, 10, 1.0f))
      .Join(engine::PunchScale(Pos, kButtonPunch, kButtonPunchTime, 10, 1.0f))
      .Append(engine::TweenMove(hand, kBotHandPark, kHandTravel))
      .OnComplete([self, handRef, action = std::move(action)] {
        if (TradeTableManager* t = self.Get()) t->botPressed_ = {};
        if (engine::GameObject* h = handRef.Get()) h->SetActive(false);
        engine::RunIfSet(action);
      })
      .Play();
}

void TradeTableManager::LetsTrade() {
  engine::GameObject* bot = BotTransform.Get();
  engine::GameObject* user = UserTransform.Get();
  if (Tradesequence.IsPlaying()) return;
  Tradesequence.Kill();
  const engine::Ref<TradeTableManager> self(this);
  const auto win = [self] {
    TradeTableManager* t = self.Get();
    if (ViewManager* view = t ? t->Director() : nullptr) view->WinGame(t->AmountToWin);
  };
  if (!bot || !user) {
    win();
    return;
  }
  const engine::Vec3 b = bot->Position();
  const engine::Vec3 u = user->Position();
  TableReaction::Swapped();
  Tradesequence = engine::Sequence::Create(GetScene());
  Tradesequence.BindTo(this)
      .Append(engine::TweenMoveX(bot, kBotAsideX, kSwapStep))
      .Join(engine::TweenMoveX(user, kUserAsideX, kSwapStep))
      .Append(engine::TweenMove(bot, u, kSwapStep))
      .Join(engine::TweenMove(user, b, kSwapStep))
      .OnComplete(win);
}

// --- The game reset ----------------------------------------------------------------------

void TradeTableManager::Reset() {
  AmountToWin = 0;
  BotScore = 0;
  UserScore = 0;
  CanDoOtherAction = true;
  LockTable = false;
  popUpLock_ = false;
  // What is still acting out the last game stops where it is, its follow-ups unrun; the
  // screen director has put the holders and the slider back.
  UserHandSequence.Kill();
  BotHandSequence.Kill();
  Tradesequence.Kill();
  for (engine::Tween& t : sliderTweens_)
    t.Kill();
  sliderTweens_.clear();
  ParkUserHand();
  ParkBotHand();
  for (const auto& [hand, park] :
       {std::pair{UserHand, kUserHandPark}, std::pair{BotHand, kBotHandPark}}) {
    if (engine::GameObject* h = hand.Get()) {
      h->SetPosition(park);
      h->SetActive(false);
    }
  }
}

}  // namespace toyswap
