#include "game/trade/RobotFace.h"

#include "game/flow/GameManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

namespace toyswap {

void RobotFace::Show(Face face, float holdSeconds) {
  if (RobotFace* robot = Instance()) robot->SetFace(face, holdSeconds);
}

void RobotFace::OnCreated() {
  if (!instance.TryRegister(this)) return;
  rest_ = Object()->LocalPosition();
  // The table's own manager hears the reset the same way: the robot may be hidden then.
  if (GameManager* gm = GameManager::Instance()) {
    resetListener_ = gm->OnResetGame.Add([self = engine::Ref<RobotFace>(this)] {
      if (RobotFace* robot = self.Get()) robot->SetFace(Face::Idle);
    });
  }
}

void RobotFace::OnDestroyed() {
  if (resetListener_ == 0) return;
  if (GameManager* gm = GameManager::Instance()) gm->OnResetGame.Remove(resetListener_);
  resetListener_ = 0;
}

void RobotFace::SetFace(Face face, float holdSeconds) {
  const auto index = static_cast<std::size_t>(face);
  if (index >= kFaces) return;
  current_ = face;
  holdLeft_ = face == Face::Idle ? 0.0f : holdSeconds;
  if (engine::SpriteRenderer* idle = IdleFace.Get()) idle->SetEnabled(face == Face::Idle);
  for (std::size_t i = 0; i < kFaces; ++i) {
    if (engine::GameObject* o = Faces[i].Get()) o->SetActive(i == index);
  }
  // A shake never leaves the head aside: each starts from the rest place, and any other
  // face puts the head back there.
  engine::GameObject* head = Object();
  shake_.Kill();
  head->SetLocalPosition(rest_);
  if (face == Face::Refusing)
    shake_ = engine::PunchPosition(head, {kShakeWidth, 0, 0}, kShakeSeconds, 6, 0.6f);
  if (face == Face::Sad) shake_ = engine::TweenLocalMoveY(head, rest_.y - kSadSink, kSadSeconds);
}

void RobotFace::OnFrame(float dt) {
  if (holdLeft_ <= 0.0f) return;
  holdLeft_ -= dt;
  if (holdLeft_ <= 0.0f) SetFace(Face::Idle);
}

}  // namespace toyswap
