#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace toyswap::fx_testing {

// A screen canvas for the UI effects' tests.
inline engine::GameObject* Canvas(engine::Scene& scene) {
  engine::GameObject* o = scene.CreateObject("Canvas");
  o->AddComponent<engine::RectTransform>();
  o->AddComponent<engine::Canvas>();
  return o;
}

// A 300 x 120 element anchored at its parent's centre, at `position` from it.
inline engine::RectTransform* Element(engine::Scene& scene, engine::GameObject* parent,
                                      const std::string& name, engine::Vec2 position = {}) {
  engine::GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({300, 120});
  rect->SetAnchoredPosition(position);
  return rect;
}

inline std::size_t LiveTweens(engine::Scene& scene) {
  return scene.Get<engine::TweenEngine>().LiveCount();
}

}  // namespace toyswap::fx_testing
