#include "game/pop/Popit.h"

#include <cmath>
#include <cstdint>

#include "game/flow/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/pop/PopContainer.h"
#include "platform/core/Math.h"
#include "platform/input/PointerDevice.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace toyswap {
namespace {
// A popped bubble is all but invisible: the board's own dimple shows through, pressed in.
constexpr float kPoppedAlpha = 0.02f;
// The pop's burst: its ring takes the bubble's colour, lightened this much towards white,
// and grows a little larger than the bubble.
constexpr float kRingWhite = 0.45f;
constexpr float kBurstScale = 1.4f;
// Screen points are taken into the world at this depth along the camera's view (it leaves x
// and y alone for the orthographic camera).
constexpr float kWorldDepth = 10.0f;
}  // namespace

void Popit::OnCreated() {
  if (engine::GameObject* parent = Object()->Parent())
    MyContainer = parent->GetComponent<PopContainer>();
  MyRenderer = Object()->GetComponent<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* sprite = MyRenderer.Get()) fresh_ = sprite->GetColor();
}

void Popit::OnFrame(float /*dt*/) {
  const engine::Pointer& pointer = GetScene().Get<engine::Pointer>();
  // As for the entering: only a slide of a press this bubble has seen (a reset forgets
  // it), finger by finger.
  const std::uint32_t sliding = heldSeen_ | pointer.WentDownSet();
  if (sliding != 0 && !AlreadyPopped && !pointer.HeldMoves().empty())
    PopIfCrossed(pointer, sliding);
  // A finger that went down and up within the frame is not held.
  heldSeen_ = sliding & pointer.HeldSet();
  ShouldPop = heldSeen_ != 0;
}

void Popit::PopIfCrossed(const engine::Pointer& pointer, std::uint32_t sliding) {
  // The pointer's entering pops what it lands on; a fast slide also jumps over bubbles,
  // which its path between two samples crosses.
  engine::Collider2D* area = Object()->GetComponent<engine::Collider2D>();
  if (!area || !area->IsQueryable()) return;
  const engine::Camera& camera = GetScene().Get<engine::Camera>();
  for (const engine::Pointer::Stretch& m : pointer.HeldMoves()) {
    if ((sliding & engine::Pointer::Bit(m.pointer)) == 0) continue;
    const engine::Vec3 a = camera.ScreenToWorld({m.from.x, m.from.y, kWorldDepth});
    const engine::Vec3 b = camera.ScreenToWorld({m.to.x, m.to.y, kWorldDepth});
    const engine::Vec2 from{a.x, a.y};
    const engine::Vec2 along = engine::Vec2{b.x, b.y} - from;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    if (!(length > 0.0f)) continue;
    if (area->RayEntry(from, along * (1.0f / length), length)) {
      PopMe();
      return;
    }
  }
}

void Popit::OnPointerEnter(const engine::PointerEvent& e) {
  if (ShouldPop && (heldSeen_ & engine::Pointer::Bit(e.pointer)) != 0) PopMe();
}

void Popit::OnPointerDown(const engine::PointerEvent& /*e*/) {
  PopMe();
}

void Popit::PopMe() {
  if (AlreadyPopped) return;
  AlreadyPopped = true;
  if (PopContainer* board = MyContainer.Get()) board->PoppedOne();
  if (engine::SpriteRenderer* sprite = MyRenderer.Get())
    sprite->SetColor({fresh_.r, fresh_.g, fresh_.b, kPoppedAlpha});
  GameManager* game = GameManager::Instance();
  if (game && game->ParticleThing) {
    if (engine::GameObject* effect = GetScene().Instantiate(game->ParticleThing, Object(), false)) {
      effect->SetLocalPosition({0, 0, 0});
      effect->SetLocalScale(effect->LocalScale() * kBurstScale);
      if (auto* ring = effect->GetComponent<engine::SpriteRenderer>()) {
        const auto light = [](float c) { return c + (1.0f - c) * kRingWhite; };
        ring->SetColor({light(fresh_.r), light(fresh_.g), light(fresh_.b), 1.0f});
      }
    }
  }
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PopShot();
    audio->Buzz();
  }
}

void Popit::Reset() {
  ShouldPop = false;
  heldSeen_ = 0;
  AlreadyPopped = false;
  if (engine::SpriteRenderer* sprite = MyRenderer.Get()) sprite->SetColor(fresh_);
}

}  // namespace toyswap
