/*
 * Dresses a toy newly copied onto the table and bursts stars where it lands. TradableBtn::DropIt
 * calls InitiateItem on the fresh copy, then PlaceLandingStarsOn; the punch comes separately, from
 * OnStart. Both star functions copy the same GameManager template and do nothing without it.
 */
#include "game/trade/InstatiatedSprite.h"

#include <climits>

#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"

namespace toyswap {
void InstatiatedSprite::InitiateItem(engine::SpriteHandle sprite, int Layer, std::string ID) {
  MyID = std::move(ID);
  if (engine::SpriteRenderer* mine = Mine.Get()) {
    mine->SetSortingOrder(Layer);
    mine->SetSprite(sprite);
  }
  if (engine::SpriteRenderer* shadow = MyShadow.Get()) {
    // Layer 7 puts the shadow at 6; INT_MIN has no step below it and subtracting would overflow,
    // so there both share one order.
    shadow->SetSortingOrder(Layer > INT_MIN ? Layer - 1 : Layer);
    shadow->SetSprite(std::move(sprite));
  }
}

void InstatiatedSprite::OnStart() {
  engine::PunchScale(Object(), {0.012f, 0.012f, 0.0f}, 0.45f, 10, 1.0f);
}

void PlaceLandingStars(engine::Scene& scene, engine::Vec3 world) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->StarsParticles) return;
  ViewManager* view = ViewManager::Instance();
  engine::GameObject* table = view ? view->TradeTable.Get() : nullptr;
  // A toy that lands after the table was hidden (home pressed during its flight) shows
  // nothing: a burst under a hidden table would never play and never remove itself.
  if (table && !table->ActiveInHierarchy()) return;
  if (engine::GameObject* stars = scene.Instantiate(gm->StarsParticles, table, true))
    stars->SetPosition(world);
}

void PlaceLandingStarsOn(engine::GameObject& toy) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->StarsParticles || !toy.ActiveInHierarchy()) return;
  // As a child of the toy at local zero, the burst stays centred while DropIt's hop moves the toy.
  if (engine::GameObject* stars = toy.GetScene().Instantiate(gm->StarsParticles, &toy, false))
    stars->SetLocalPosition({0, 0, 0});
}

}  // namespace toyswap
