#pragma once

#include <string>
#include <string_view>

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

// Small helpers for authoring the scene's UI in reference pixels (1080 x 1920, origin
// bottom-left, y up). Anchors and pivots are fractions of the parent's rect (0,0 bottom
// left; 1,1 top right).
namespace toyswap::ui {

struct Place {
  engine::Vec2 anchor{0.5f, 0.5f};  // one point on the parent (min = max)
  engine::Vec2 position{};          // anchored position
  engine::Vec2 size{100.0f, 100.0f};
  engine::Vec2 pivot{0.5f, 0.5f};
};

// A screen-space canvas root covering the screen, with its sort order.
engine::GameObject* Canvas(engine::Scene& scene, std::string name, int sortOrder);
// An empty UI node.
engine::GameObject* Node(engine::Scene& scene, engine::GameObject* parent, std::string name,
                         const Place& place);
// A node stretched over its whole parent (with margins).
engine::GameObject* Stretch(engine::Scene& scene, engine::GameObject* parent, std::string name,
                            float margin = 0.0f);
engine::Image* Image(engine::Scene& scene, engine::GameObject* parent, std::string name,
                     engine::SpriteHandle sprite, const Place& place,
                     engine::Color colour = engine::Color::White());
engine::Text* Label(engine::Scene& scene, engine::GameObject* parent, std::string name,
                    std::string text, const Place& place, float fontSize,
                    engine::Color colour = engine::Color::Hex(0x4a2f52),
                    engine::TextAlign align = engine::TextAlign::MiddleCenter);
// A button: an image that takes the press, with an optional label on it. `onClick` is
// added to the button's click event. Every button clicks audibly (a ButtonSound); pass
// clickSound false for one that plays the click itself (a click punch).
engine::Button* Button(engine::Scene& scene, engine::GameObject* parent, std::string name,
                       engine::SpriteHandle sprite, const Place& place, engine::Action onClick,
                       std::string label = {}, float fontSize = 64.0f,
                       engine::Color labelColour = engine::Color::White(), bool clickSound = true);

}  // namespace toyswap::ui
