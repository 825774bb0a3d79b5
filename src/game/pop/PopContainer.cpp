#include "game/pop/PopContainer.h"

#include "game/fx/AudioManager.h"
#include "game/fx/SoundNames.h"
#include "game/pop/PopCheer.h"
#include "game/pop/Popit.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"

namespace toyswap {
namespace {
// The one direct child that is no bubble is not counted.
std::int32_t BubbleCount(const engine::GameObject& board) {
  return static_cast<std::int32_t>(board.ChildCount()) - 1;
}
}  // namespace

void PopContainer::OnCreated() {
  PopsCount = BubbleCount(*Object());
  width_ = Object()->LocalScale().x;
  if (engine::GameObject* shadow = Shadow.Get()) shadowX_ = shadow->LocalPosition().x;
}

void PopContainer::PoppedOne() {
  --PopsCount;
  if (PopsCount <= 0) RotateAndResetPop();
}

void PopContainer::RotateAndResetPop() {
  engine::GameObject* board = Object();
  // A turn that is still running (a board whose count is short pops on during it) stops
  // where it is; the new one turns from there to the mirror of the side the board shows
  // now (edge-on, on to where the stopped turn was going), at its whole width.
  const float scale = board->LocalScale().x * width_;
  const float showing = scale > 0.0f ? 1.0f : scale < 0.0f ? -1.0f : -side_;
  side_ = -showing;
  turn_.Kill();
  // Finished: the board is cheered, then turns with a flap.
  if (AudioManager* audio = AudioManager::Instance()) audio->Shot(sound::kDone);
  PopCheer::Celebrate(*board);
  const engine::Ref<PopContainer> self(this);
  turn_ = engine::Sequence::Create(GetScene());
  turn_.AppendInterval(kTurnWait)
      .AppendCallback([] {
        if (AudioManager* audio = AudioManager::Instance()) audio->Shot(sound::kTurn);
      })
      .Append(engine::TweenScaleX(board, 0.0f, kTurnHalf).OnComplete([self] {
        if (PopContainer* c = self.Get()) c->ResetAllChildren();
      }))
      .Append(engine::TweenScaleX(board, side_ * width_, kTurnHalf));
  if (engine::GameObject* shadow = Shadow.Get()) {
    turn_.Join(engine::TweenLocalMoveX(shadow, side_ * shadowX_, kTurnHalf).SetSnapping(false));
  }
  turn_.BindTo(engine::Ref<engine::SceneEntity>(this)).Play();
}

void PopContainer::ResetAllChildren() {
  engine::GameObject* board = Object();
  PopsCount = BubbleCount(*board);
  // Reset touches only the bubble's own fields and sprite, never the child list.
  for (engine::GameObject* child : board->Children()) {
    if (Popit* bubble = child->GetComponent<Popit>()) bubble->Reset();
  }
}

}  // namespace toyswap
