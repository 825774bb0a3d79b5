#pragma once

#include <string>
#include <string_view>

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"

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
// A node stretched over its whole parent (with margins). Stretched without margins over a
// screen canvas, it covers the whole screen, the device's insets too (a backdrop, a veil).
engine::GameObject* Stretch(engine::Scene& scene, engine::GameObject* parent, std::string name,
                            float margin = 0.0f);
engine::Image* Image(engine::Scene& scene, engine::GameObject* parent, std::string name,
                     engine::SpriteHandle sprite, const Place& place,
                     engine::Color colour = engine::Color::White());
engine::Text* Label(engine::Scene& scene, engine::GameObject* parent, std::string name,
                    std::string text, const Place& place, float fontSize,
                    engine::Color colour = engine::Color::Hex(0x4a2f52),
                    engine::TextAlign align = engine::TextAlign::MiddleCenter);
// How a button answers a click. Every button clicks audibly: with a punch of its scale and
// the click sound (ClickResize), the game's screens' way; or with the sound alone
// (ButtonSound), for a button whose own scale something else tweens (a piece its panel
// scales in, whose rest size would be the hidden 0) and for the shelf's cards.
enum class Click { Punch, Sound };

// A button: an image that takes the press, with an optional label on it. `onClick` is
// added to the button's click event.
engine::Button* Button(engine::Scene& scene, engine::GameObject* parent, std::string name,
                       engine::SpriteHandle sprite, const Place& place, engine::Action onClick,
                       std::string label = {}, float fontSize = 64.0f,
                       engine::Color labelColour = engine::Color::White(),
                       Click click = Click::Punch);
// Places a button's label where its picture leaves room for it (the mode buttons carry
// their picture on the left and the word on the right).
void PlaceLabel(engine::Button* button, engine::Vec2 centre, engine::Vec2 size);

// A call on a component of the scene, resolved when the control is used (nothing once the
// component is gone).
template <class T, class F>
engine::Action On(T* component, F call) {
  return [ref = engine::Ref<T>(component), call] {
    if (T* c = ref.Get()) call(*c);
  };
}
template <class T, class F>
engine::Action On(const engine::Ref<T>& component, F call) {
  return [component, call] {
    if (T* c = component.Get()) call(*c);
  };
}
// A call on a scene singleton (a manager), looked up when the control is used.
template <class T, class F>
engine::Action OnInstance(F call) {
  return [call] {
    if (T* t = T::Instance()) call(*t);
  };
}

}  // namespace toyswap::ui
