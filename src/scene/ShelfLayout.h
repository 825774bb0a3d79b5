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
inline constexpr float kHeight = 710.0f;         // the shelf with its tabs, from the bottom
inline constexpr float kBackingHeight = 560.0f;  // the cabinet; the tabs stand on its top
inline constexpr engine::Vec2 kButtonSize{220.0f, 260.0f};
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

// The template of a shelf button (trade or pop shelf), named after nothing in particular:
// the shelf routine names each copy after the item it shows. The trade shelf's button
// drags its toy onto the table and places `tableToy` there.
engine::Template ShelfButtonTemplate(SceneContext& ctx, bool popShelf,
                                     const engine::Template& tableToy);

// A table toy (TradeTableScene.cpp): picture and shadow with their InstatiatedSprite.
engine::Template TableToyTemplate(const char* name);

}  // namespace toyswap
