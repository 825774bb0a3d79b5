#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/input/PointerEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ui_test {

// Small builders for UI trees in reference pixels.
inline engine::GameObject* MakeCanvas(engine::Scene& scene, const std::string& name,
                                      int sortOrder = 0) {
  engine::GameObject* o = scene.CreateObject(name);
  o->AddComponent<engine::RectTransform>();
  o->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
  return o;
}

// An element of `size` whose centre sits at `position` from its parent's lower-left
// corner (anchors at the parent's lower-left, pivot at the centre).
inline engine::RectTransform* MakeRect(engine::Scene& scene, const std::string& name,
                                       engine::GameObject* parent, engine::Vec2 position,
                                       engine::Vec2 size) {
  engine::GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

inline engine::Image* MakeImage(engine::Scene& scene, const std::string& name,
                                engine::GameObject* parent, engine::Vec2 position,
                                engine::Vec2 size) {
  return MakeRect(scene, name, parent, position, size)->Object()->AddComponent<engine::Image>();
}

// Records the pointer events that reach its object.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerClickHandler {
 public:
  int downs = 0;
  int clicks = 0;
  void OnPointerDown(const engine::PointerEvent&) override { ++downs; }
  void OnPointerClick(const engine::PointerEvent&) override { ++clicks; }
};

}  // namespace ui_test
