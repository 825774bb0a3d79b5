/*
 * Fits a pop board into the band between the two insets. Place hands the board to Fit, which takes
 * its size from Scale and its position from Spot; both read the camera anew on each call. OnFrame
 * compares the camera's half-height with the one last fitted and runs Fit again when they differ.
 */
#include "game/pop/PopStage.h"

#include <algorithm>

#include "game/flow/ViewManager.h"
#include "game/pop/PopContainer.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"

namespace toyswap {

void PopStage::OnCreated() {
  instance.TryRegister(this);
}

void PopStage::Place(engine::GameObject* board, bool comeIn) {
  if (PopStage* stage = Instance(); stage && board) stage->Fit(board, comeIn);
}

float PopStage::Scale() const {
  const engine::Camera* camera = GetScene().Find<engine::Camera>();
  const float half = camera ? camera->HalfHeight() : engine::Camera::kReferenceHalfHeight;
  // With a half-height of 5 and insets of 1 and 2 the band is 7; a MaxSize of 4.5 over an ArtSize
  // of 3 then gives scale 1.5. The 0.1 keeps the scale above zero when the insets use up the whole
  // view.
  const float band = 2.0f * half - TopInset - BottomInset;
  return std::max(0.1f, std::min(MaxSize, band)) / ArtSize;
}

engine::Vec3 PopStage::Spot() const {
  const engine::Camera* camera = GetScene().Find<engine::Camera>();
  const float half = camera ? camera->HalfHeight() : engine::Camera::kReferenceHalfHeight;
  // Just over the tabs: a taller screen leaves its extra room above the board.
  const float bottom = -half + BottomInset;
  return {0.0f, bottom + Scale() * ArtSize * 0.5f, 0.0f};
}

void PopStage::Fit(engine::GameObject* board, bool comeIn) {
  auto* container = board->GetComponent<PopContainer>();
  // Returning before fittedTo_ is written lets OnFrame see the same difference again and retry
  // each frame until the turn ends.
  if (!container || container->IsTurning()) return;  // fitted once the turn is over
  const engine::Camera* camera = GetScene().Find<engine::Camera>();
  fittedTo_ = camera ? camera->HalfHeight() : engine::Camera::kReferenceHalfHeight;
  board->SetPosition(Spot());
  // SetSize must come before RestScale, which is built from the new width and keeps a mirrored
  // board mirrored.
  container->SetSize(Scale());
  const engine::Vec3 rest = container->RestScale();
  // A spring still running would go on writing the old scale over the new one.
  comeIn_.Kill();
  if (comeIn) {
    board->SetLocalScale({0.0f, 0.0f, 1.0f});
    comeIn_ = engine::TweenScale(board, rest, kComeInSeconds).SetEase(engine::Ease::OutBack);
  } else {
    board->SetLocalScale(rest);
  }
}

void PopStage::OnFrame(float /*dt*/) {
  // A window that changes its shape refits the board standing there.
  const engine::Camera* camera = GetScene().Find<engine::Camera>();
  const ViewManager* view = ViewManager::Instance();
  // Exact comparison works because fittedTo_ is a copy of the same value; its starting -1 matches
  // no real half-height, so the first board is fitted too.
  if (!camera || !view || camera->HalfHeight() == fittedTo_) return;
  if (engine::GameObject* board = view->PopToy.Get()) Fit(board, false);
}

}  // namespace toyswap
