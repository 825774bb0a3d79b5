#include "game/trade/TradeTableManager.h"
#include "game/trade/TableLayout.h"

#include <algorithm>
#include <cmath>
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

// Every place below is on the table (table_layout: the TradeTable's own frame, which the
// hands, the holders and the toys all live in), so it follows the table's fit.
using table_layout::kBotHandPark;
using table_layout::kUserHandPark;
using table_layout::kUserHandStopY;    // the player's hand stops here, whatever the button
constexpr float kBotHandAbove = 0.4f;  // the bot's fingertip is this far from its hand's middle
constexpr float kHandTravel = 0.4f;    // each way
constexpr float kBotHandDelay = 0.4f;  // the bot thinks before it moves
constexpr float kHandPunchTime = 0.6f;
constexpr float kButtonPunchTime = 0.5f;
constexpr engine::Vec3 kHandPunch{0.1f, 0.1f, 0.1f};
constexpr engine::Vec3 kButtonPunch{-0.15f, -0.15f, -0.15f};

// The swap: each pile arcs across the table's middle, then takes the other's place.
constexpr float kSwapStep = 0.4f;

// The bot's toys fly in for this long.
constexpr float kBotToyFlight = 0.6f;

constexpr float kSliderTime = 0.3f;

// 32-bit two's-complement arithmetic through unsigned numbers: wraps instead of
// overflowing (the conversion back to signed is modular).
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Where `target` stands in the frame that `hand` moves in (its parent's: the table).
engine::Vec3 Seen(const engine::GameObject& hand, const engine::GameObject& target) {
  const engine::GameObject* frame = hand.Parent();
  return frame ? frame->InverseTransformPoint(target.Position()) : target.Position();
}

void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* o = ref.Get()) o->SetActive(shown);
}

}  // namespace

void TradeTableManager::OnCreated() {
  // A second manager removes its own object and returns before subscribing, so the registered one
  // alone answers the reset.
  if (!instance.TryRegister(this)) {
    GetScene().Destroy(Object());
    return;
  }
  // The rest scales are taken before any punch has run; ParkUserHand and ParkBotHand go back to
  // them when a punch is cut short.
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
  // Zero stands for no subscription, as for a duplicate that left OnCreated early.
  if (resetListener_ == 0) return;
  if (GameManager* gm = GameManager::Instance()) gm->OnResetGame.Remove(resetListener_);
  resetListener_ = 0;
}

// Looks the screen director up again while the stored handle is empty. The result can still be
// null, so callers test it.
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

// Maps the scores to a slider value with 0.5 as balance: bot 6 and player 4 give 2 / 10 + 0.5 =
// 0.7. The result is not limited to 0..1 here, as bot 0 and player 5 give -0.5. A zero sum, which
// includes two empty piles, returns the middle instead of dividing by zero.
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

TradeFairness TradeTableManager::ShouldBotTrade() const {
  return Fairness(BotScore, UserScore);
}

// --- The player's actions ----------------------------------------------------------------

bool TradeTableManager::TakeAction() {
  // The hand still out would drop the new action's press, and its answer with it.
  if (LockTable || popUpLock_ || !CanDoOtherAction || UserHandSequence.IsPlaying()) return false;
  // The claim is given back by BotSayNo, by the end of AddBotToy or by Reset. A caller that got
  // true must therefore go on to Respond, or the buttons stay dead until the next reset.
  CanDoOtherAction = false;
  return true;
}

void TradeTableManager::Answer(TableAction action, engine::GameObject* Pos) {
  if (!TakeAction()) return;
  // One coin toss in [0, 2) on the scene's random source, for a close call only.
  const BotAnswer answer =
      Decide(BotScore, UserScore, action, [this] { return GetScene().Rng().Range(0, 2); });
  Respond(answer.kind, Pos, answer.reward);
}

void TradeTableManager::AddMore(engine::GameObject* Pos) {
  Answer(TableAction::AddMore, Pos);
}

void TradeTableManager::InitiateTrade(engine::GameObject* Pos) {
  Answer(TableAction::Trade, Pos);
}

void TradeTableManager::CancelTrade(engine::GameObject* Pos) {
  Answer(TableAction::Cancel, Pos);
}

void TradeTableManager::Respond(BotAnswer::Kind answer, engine::GameObject* Pos,
                                std::int32_t reward) {
  const engine::Ref<TradeTableManager> self(this);
  switch (answer) {
    case BotAnswer::Kind::Refuse:
      RobotFace::Show(RobotFace::Face::Thinking);
      AnimateUserHand(Pos,
                      [self] {
                        if (TradeTableManager* t = self.Get()) t->BotSayNo();
                      },
                      {});
      break;
    case BotAnswer::Kind::BotAdds:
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
    case BotAnswer::Kind::Accept:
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
    case BotAnswer::Kind::Lose:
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
  // A place in the bot's room for toys, under its holder.
  engine::Random& rng = GetScene().Rng();
  const engine::Vec2 half = table_layout::kPileHalf;
  const float x = rng.Range(-half.x, half.x);
  const float y = rng.Range(-half.y, half.y);
  return {x, y, 0.0f};
}

void TradeTableManager::AddBotToy(bool endsAction) {
  ViewManager* view = ViewManager::Instance();
  PriceManager* pm = PriceManager::Instance();
  const TradableScriptable* toy = pm ? pm->GetRandomElementForBot() : nullptr;
  engine::GameObject* copy =
      (view && toy) ? GetScene().Instantiate(DropObject, view->BotHolder.Get(), false) : nullptr;
  if (!copy) {
    // Nothing to put on the table: the bot has nothing to say, and the table moves on.
    if (endsAction) CanDoOtherAction = true;
    return;
  }
  const std::string id = ItemId(*toy);
  RobotFace::Show(RobotFace::Face::Pleased, TableReaction::kPleasedSeconds);
  copy->SetName(id);
  copy->SetLocalPosition({0.0f, table_layout::kBotToyEntryY, 0.0f});
  const std::int32_t order = view->GetIncrementLayers();
  if (auto* item = copy->GetComponent<InstatiatedSprite>())
    item->InitiateItem(toy->TradableSprite, order, id);
  const engine::Ref<TradeTableManager> self(this);
  const engine::Ref<engine::GameObject> landed(copy);
  engine::TweenLocalMove(copy, RandomPosition(), kBotToyFlight)
      .OnComplete([self, landed, endsAction] {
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

// Undoes what a punch stopped halfway leaves behind, on the hand and on the button it pressed. It
// changes scales only, and an empty record restores no button. The timeline must be stopped first,
// or it would write the scale again.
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
  const engine::Vec3 p = Seen(*hand, *Pos);
  userPressed_ = {Pos, Pos->LocalScale()};
  hand->SetLocalPosition(kUserHandPark);
  hand->SetActive(true);
  const engine::Ref<engine::GameObject> handRef(hand);
  const engine::Ref<TradeTableManager> self(this);
  UserHandSequence = engine::Sequence::Create(GetScene());
  UserHandSequence.BindTo(this)
      .Append(engine::TweenLocalMove(hand, {p.x, kUserHandStopY, p.z}, kHandTravel))
      .Append(engine::PunchScale(hand, kHandPunch, kHandPunchTime, 10, 1.0f))
      .Join(engine::PunchScale(Pos, kButtonPunch, kButtonPunchTime, 10, 1.0f))
      .Append(engine::TweenLocalMove(hand, kUserHandPark, kHandTravel))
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
  // The arm reaches from the robot's shoulder on the button's side (the right one for a
  // button in the middle), turned along the line from the shoulder to the button, so it
  // never crosses the robot's face; it waits out along that line, off the screen.
  const engine::Vec3 p = Seen(*hand, *Pos);
  const engine::Vec2 shoulder{
      p.x < 0.0f ? -table_layout::kBotShoulder.x : table_layout::kBotShoulder.x,
      table_layout::kBotShoulder.y};
  engine::Vec2 along{shoulder.x - p.x, shoulder.y - p.y};
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  along = length > 0.0f ? engine::Vec2{along.x / length, along.y / length} : engine::Vec2{0, 1};
  const engine::Vec3 press{p.x + along.x * kBotHandAbove, p.y + along.y * kBotHandAbove, p.z};
  const engine::Vec3 park{p.x + along.x * table_layout::kBotHandReach,
                          p.y + along.y * table_layout::kBotHandReach, p.z};
  constexpr float kDegrees = 57.29578f;
  botPressed_ = {Pos, Pos->LocalScale()};
  hand->SetLocalPosition(park);
  hand->SetLocalEuler({0.0f, 0.0f, -std::atan2(along.x, along.y) * kDegrees});
  hand->SetActive(true);
  const engine::Ref<engine::GameObject> handRef(hand);
  const engine::Ref<TradeTableManager> self(this);
  BotHandSequence = engine::Sequence::Create(GetScene());
  BotHandSequence.BindTo(this)
      .AppendInterval(kBotHandDelay)
      .Append(engine::TweenLocalMove(hand, press, kHandTravel))
      .Append(engine::PunchScale(hand, kHandPunch, kHandPunchTime, 10, 1.0f))
      .Join(engine::PunchScale(Pos, kButtonPunch, kButtonPunchTime, 10, 1.0f))
      .Append(engine::TweenLocalMove(hand, park, kHandTravel))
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
  // Each pile takes the other's place along an arc across the table's middle, the bot's
  // passing on the left and the player's on the right, shrunk while they pass each other
  // so that both stay on the screen.
  const engine::Vec3 b = bot->LocalPosition();
  const engine::Vec3 u = user->LocalPosition();
  const float middle = (b.y + u.y) * 0.5f;
  const engine::Vec3 small{table_layout::kSwapArcScale, table_layout::kSwapArcScale, 1.0f};
  const engine::Vec3 whole = bot->LocalScale();
  TableReaction::Swapped();
  Tradesequence = engine::Sequence::Create(GetScene());
  Tradesequence.BindTo(this)
      .Append(engine::TweenLocalMove(bot, {-table_layout::kSwapArcX, middle, b.z}, kSwapStep))
      .Join(engine::TweenLocalMove(user, {table_layout::kSwapArcX, middle, u.z}, kSwapStep))
      .Join(engine::TweenScale(bot, small, kSwapStep))
      .Join(engine::TweenScale(user, small, kSwapStep))
      .Append(engine::TweenLocalMove(bot, u, kSwapStep))
      .Join(engine::TweenLocalMove(user, b, kSwapStep))
      .Join(engine::TweenScale(bot, whole, kSwapStep))
      .Join(engine::TweenScale(user, whole, kSwapStep))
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
      h->SetLocalPosition(park);
      h->SetLocalEuler({});
      h->SetActive(false);
    }
  }
}

}  // namespace toyswap
