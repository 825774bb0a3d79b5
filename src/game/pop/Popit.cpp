#include "game/pop/Popit.h"

#include "game/flow/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/pop/PopContainer.h"
#include "platform/core/Math.h"
#include "platform/input/PointerDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace toyswap {
namespace {
constexpr engine::Color kPopped{1, 1, 1, 1};
// All but invisible: the board's dimple shows through, pressed in.
constexpr engine::Color kAfterReset{1, 1, 1, 0.02f};
}  // namespace

void Popit::OnCreated() {
  if (engine::GameObject* parent = Object()->Parent())
    MyContainer = parent->GetComponent<PopContainer>();
  MyRenderer = Object()->GetComponent<engine::SpriteRenderer>();
}

void Popit::OnFrame(float /*dt*/) {
  const engine::Pointer& pointer = GetScene().Get<engine::Pointer>();
  if (pointer.WentDownThisFrame()) ShouldPop = true;
  if (pointer.WentUpThisFrame()) ShouldPop = false;
}

void Popit::OnPointerEnter(const engine::PointerEvent& /*e*/) {
  if (ShouldPop) PopMe();
}

void Popit::OnPointerDown(const engine::PointerEvent& /*e*/) {
  PopMe();
}

void Popit::PopMe() {
  if (AlreadyPopped) return;
  AlreadyPopped = true;
  if (PopContainer* board = MyContainer.Get()) board->PoppedOne();
  if (engine::SpriteRenderer* sprite = MyRenderer.Get()) sprite->SetColor(kPopped);
  GameManager* game = GameManager::Instance();
  if (game && game->ParticleThing) {
    if (engine::GameObject* effect = GetScene().Instantiate(game->ParticleThing, Object(), false))
      effect->SetLocalPosition({0, 0, 0});
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PopShot();
}

void Popit::Reset() {
  ShouldPop = false;
  AlreadyPopped = false;
  if (engine::SpriteRenderer* sprite = MyRenderer.Get()) sprite->SetColor(kAfterReset);
}

}  // namespace toyswap
