/*
 * Builds the scene's UI objects out of engine components. Canvas makes a parentless root, and Node
 * and Stretch hang children under a given parent, the first at a fixed size and the second
 * following the parent's size. Image and Label add one graphic component to a Node, and Button
 * builds on Image, with Stretch for its text. The objects are created through the scene passed in,
 * and callers get plain pointers to them.
 */
#include "scene/UiBuild.h"

#include "game/fx/ButtonSound.h"
#include "game/fx/ClickResize.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace toyswap::ui {
namespace {

// Gives both anchors the same point, so p.size is the node's real size and doesn't change with the
// parent's.
engine::RectTransform* Rect(engine::GameObject* o, const Place& p) {
  auto* r = o->AddComponent<engine::RectTransform>();
  r->SetAnchors(p.anchor, p.anchor);
  r->SetPivot(p.pivot);
  r->SetSize(p.size);
  r->SetAnchoredPosition(p.position);
  return r;
}

}  // namespace

// Stretch recognises a screen root by its missing parent and its Canvas component, so both must
// stay true of what this returns.
engine::GameObject* Canvas(engine::Scene& scene, std::string name, int sortOrder) {
  engine::GameObject* o = scene.CreateObject(std::move(name));
  o->AddComponent<engine::RectTransform>();
  o->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
  return o;
}

engine::GameObject* Node(engine::Scene& scene, engine::GameObject* parent, std::string name,
                         const Place& place) {
  engine::GameObject* o = scene.CreateObject(std::move(name), parent);
  Rect(o, place);
  return o;
}

engine::GameObject* Stretch(engine::Scene& scene, engine::GameObject* parent, std::string name,
                            float margin) {
  engine::GameObject* o = scene.CreateObject(std::move(name), parent);
  auto* r = o->AddComponent<engine::RectTransform>();
  r->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // The offsets run inward from the parent's corners: with margin 8, a 200 x 100 parent gives a
  // 184 x 84 node.
  r->SetOffsets({margin, margin}, {-margin, -margin});
  // Stretched straight over a screen, it is the screen's backdrop or veil: it reaches the
  // edges, under a notch and a home bar too, while the screen's controls keep clear of them.
  if (margin == 0.0f && parent && !parent->Parent() && parent->GetComponent<engine::Canvas>())
    r->SetIgnoresSafeArea(true);
  return o;
}

engine::Image* Image(engine::Scene& scene, engine::GameObject* parent, std::string name,
                     engine::SpriteHandle sprite, const Place& place, engine::Color colour) {
  engine::GameObject* o = Node(scene, parent, std::move(name), place);
  auto* image = o->AddComponent<engine::Image>();
  image->SetSprite(std::move(sprite));
  image->SetColor(colour);
  return image;
}

engine::Text* Label(engine::Scene& scene, engine::GameObject* parent, std::string name,
                    std::string text, const Place& place, float fontSize, engine::Color colour,
                    engine::TextAlign align) {
  engine::GameObject* o = Node(scene, parent, std::move(name), place);
  auto* t = o->AddComponent<engine::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  t->SetColor(colour);
  t->SetAlignment(align);
  return t;
}

engine::Button* Button(engine::Scene& scene, engine::GameObject* parent, std::string name,
                       engine::SpriteHandle sprite, const Place& place, engine::Action onClick,
                       std::string label, float fontSize, engine::Color labelColour, Click click) {
  // The name is copied, while the sprite is moved on and is empty of use here afterwards.
  engine::Image* image = Image(scene, parent, name, std::move(sprite), place);
  engine::GameObject* o = image->Object();
  auto* button = o->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  // An empty action is not added, so a button may be built with no handler and get one later
  // through OnClick.
  if (onClick) button->OnClick.Add(std::move(onClick));
  if (click == Click::Sound) {
    o->AddComponent<ButtonSound>();
  } else {
    o->AddComponent<ClickResize>();
  }
  if (!label.empty()) {
    // PlaceLabel finds the text by this exact name, so the two must change together.
    engine::GameObject* text = Stretch(scene, o, "Label", 8.0f);
    auto* t = text->AddComponent<engine::Text>();
    t->SetText(std::move(label));
    t->SetFontSize(fontSize);
    t->SetColor(labelColour);
    t->SetBold(true);
  }
  return button;
}

// Does nothing for a button built with an empty label. Otherwise it turns the stretched text into
// a fixed-size one: with both anchors at the button's middle, size is absolute and centre is an
// offset from that middle, so {60, 0} shifts the text 60 to the right.
void PlaceLabel(engine::Button* button, engine::Vec2 centre, engine::Vec2 size) {
  engine::GameObject* label = button->Object()->FindChild("Label");
  if (!label) return;
  auto* rect = label->GetComponent<engine::RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetSize(size);
  rect->SetAnchoredPosition(centre);
}

}  // namespace toyswap::ui
