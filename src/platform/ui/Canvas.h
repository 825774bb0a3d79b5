#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class Scene;

// The root of a piece of screen-space UI. A canvas that is not inside other UI spans the
// whole screen: 1080 reference pixels across and as tall as the screen is (1920 at 9:16,
// more on a taller screen, so UI anchored to the top and bottom edges follows them). Its
// rectangle, which its UI anchors to, is the screen's safe area (see RectTransform).
//
// Canvases draw over the world, lower SortOrder first (ties in hierarchy order); inside a
// canvas, parents draw before their children and children in order, so later ones are on
// top. A canvas inside another canvas draws on its own, by its own SortOrder.
class Canvas : public Component {
 public:
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }

  // Every active canvas of the scene in drawing order (bottom first). `out` is cleared
  // and refilled; keep it between calls to avoid allocating. The scene's canvases are kept
  // in a list as they are made and destroyed, so this does not walk the scene.
  static void CollectInDrawOrder(Scene& scene, std::vector<Canvas*>& out);

  // The colour of the screen's sides where this canvas is a screen: on a wider screen the
  // letterbox bars beside it take it, so they continue the screen's edge. The topmost
  // active canvas with one decides; without any the renderer's own letterbox colour shows.
  const std::optional<Color>& EdgeColor() const { return edgeColor_; }
  void SetEdgeColor(Color color) { edgeColor_ = color; }

 protected:
  // Makes sure the scene's UI takes touches (the UI raycaster), and joins the scene's list
  // of canvases.
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  int sortOrder_ = 0;
  std::optional<Color> edgeColor_;
};

// The scene's canvases (a scene facility), in the order they were made.
class CanvasList {
 public:
  explicit CanvasList(Scene&) {}
  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  const std::vector<Canvas*>& All() const { return all_; }

 private:
  std::vector<Canvas*> all_;
};

// Clips the drawing and the touches of the object's subtree to the object's rectangle
// (its bounds on the screen). A scroll view's viewport carries one.
class RectMask : public Component {};

}  // namespace engine
