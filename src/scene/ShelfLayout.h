#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Template.h"

namespace engine {
class GameObject;
class Image;
class ScrollView;
}  // namespace engine

namespace toyswap {

struct SceneContext;

namespace shelf {
inline constexpr float kHeight = 700.0f;  // the shelf's height at the bottom of the screen
inline constexpr engine::Vec2 kButtonSize{230.0f, 300.0f};
}  // namespace shelf

// The pieces of one shelf: its tab images (in order), its scroll view and its content.
struct ShelfParts {
  std::vector<engine::Image*> tabs;
  engine::ScrollView* scroller = nullptr;
  engine::GameObject* content = nullptr;
};

// A shelf along the bottom of `canvas`: backing, a row of tabs (name and the index the tab
// passes to `onTab`), and a scroll list whose content is named `contentName`.
ShelfParts BuildShelf(SceneContext& ctx, engine::GameObject* canvas, const char* contentName,
                      const std::vector<std::pair<std::string, int>>& tabs,
                      const std::function<void(int)>& onTab);

// The template of a shelf button (trade or pop shelf). The trade shelf's places
// `tableToy` on the table.
engine::Template ShelfButtonTemplate(SceneContext& ctx, bool popShelf,
                                     const engine::Template& tableToy);

}  // namespace toyswap
