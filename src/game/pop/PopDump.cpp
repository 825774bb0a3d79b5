/*
 * Builds a JSON snapshot of the current pop board by reading the view manager, the board's
 * container and its children, changing none of them. Without a board the first two values are null
 * and the bubble list is empty, so the three keys are present in every case.
 */
#include "game/pop/PopDump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/economy/TradableScriptable.h"
#include "game/flow/ViewManager.h"
#include "game/pop/PopContainer.h"
#include "game/pop/Popit.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace toyswap {
namespace {
// A tenth of a pixel is finer than any touch.
double Tenths(float v) {
  // Widened to double before rounding, so that 12.34 becomes 12.3 in the JSON without the stray
  // digits of a float.
  return std::round(static_cast<double>(v) * 10.0) / 10.0;
}
}  // namespace

nlohmann::ordered_json PopDump(engine::Scene& scene) {
  using Json = nlohmann::ordered_json;
  Json out = Json::object();
  ViewManager* view = ViewManager::Instance();
  engine::GameObject* board = view ? view->PopToy.Get() : nullptr;
  const TradableScriptable* data = view ? view->LastPopData() : nullptr;
  const PopContainer* container = board ? board->GetComponent<PopContainer>() : nullptr;
  out["board"] = board && data ? Json(ItemId(*data)) : Json(nullptr);
  out["left"] = container ? Json(container->PopsCount) : Json(nullptr);
  Json bubbles = Json::array();
  if (board) {
    const engine::Camera& camera = scene.Get<engine::Camera>();
    for (engine::GameObject* child : board->Children()) {
      const Popit* bubble = child->GetComponent<Popit>();
      // The board's child that is no bubble has no Popit and is left out.
      if (!bubble) continue;
      const auto* area = child->GetComponent<engine::Collider2D>();
      // The hit area's centre is preferred because it can differ from the object's own position,
      // which serves only when there is no collider.
      const engine::Vec2 centre =
          area ? area->WorldCenter() : engine::Vec2{child->Position().x, child->Position().y};
      const engine::Vec2 px = camera.WorldToScreen({centre.x, centre.y, 0});
      bubbles.push_back(Json::array({Tenths(px.x), Tenths(px.y), bubble->AlreadyPopped}));
    }
  }
  out["bubbles"] = std::move(bubbles);
  return out;
}

}  // namespace toyswap
