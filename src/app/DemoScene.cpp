/*
 * Builds a test scene in one pass: a table with toys in the world, and a canvas with text, a
 * button, a meter, a text field and a scrolling shelf. The small helpers place rectangles and
 * text, while one component per moving toy animates it each frame. Presses of the button and of
 * the shelf cards meet in a single counter on the canvas, which updates the label and the meter; a
 * card also changes the sprite of the big toy. The toys must be loaded before anything that shows
 * them is built.
 */
#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace toyswap {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Scene;
using engine::Vec2;

// Turns its object slowly and lets it float up and down.
class Wobble : public engine::Component {
 public:
  // The peak of the swing to either side, since it multiplies a sine: 6 turns the object between
  // -6 and 6.
  float DegreesPerSecond = 20.0f;
  float Height = 0.08f;
  float Phase = 0.0f;

 protected:
  // The resting height is read once, and each frame sets y from it instead of adding to the
  // current y, so the float cannot drift. Moving the object's y later has no lasting effect, while
  // x and z are kept as found.
  void OnStart() override { baseY_ = Object()->LocalPosition().y; }
  void OnFrame(float dt) override {
    time_ += dt;
    Object()->SetLocalEuler({0, 0, std::sin(time_ * 0.9f + Phase) * DegreesPerSecond});
    engine::Vec3 p = Object()->LocalPosition();
    p.y = baseY_ + std::sin(time_ * 2.0f + Phase) * Height;
    Object()->SetLocalPosition(p);
  }

 private:
  float time_ = 0.0f;
  float baseY_ = 0.0f;
};

// Counts the presses of the demo's button and of the shelf, and shows the count.
class TapCounter : public engine::Component {
 public:
  engine::Ref<engine::Text> Label;
  engine::Ref<engine::Slider> Meter;

  // The meter climbs in tenths and wraps after eleven steps: 10 taps give 1.0, 11 give 0, 12 give
  // 0.1. Either target may be missing and is then skipped, but the tap still counts.
  void Tap() {
    ++taps_;
    if (engine::Text* t = Label.Get()) t->SetText("Taps: " + std::to_string(taps_));
    if (engine::Slider* s = Meter.Get()) s->SetValue(static_cast<float>(taps_ % 11) / 10.0f);
  }

 private:
  int taps_ = 0;
};

// Both anchors are the same point, so the size delta is the size itself and the position is the
// pivot's offset from that point. The title, anchored and pivoted at the top centre with y -40,
// hangs 40 below the canvas's top.
RectTransform* Rect(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                    Vec2 pivot, Vec2 position, Vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

// The anchors span the parent, so the offsets are insets: a margin of 24 in an 800 x 100 parent
// leaves 752 x 52, and the child follows the parent's size.
RectTransform* Stretch(Scene& scene, const std::string& name, GameObject* parent, float margin) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsets({margin, margin}, {-margin, -margin});
  return rt;
}

// The text goes on a child that fills `parent`, not on `parent` itself, which may already carry an
// image or a button.
engine::Text* Label(Scene& scene, GameObject* parent, const std::string& text, float size,
                    Color color, bool bold) {
  auto* t = Stretch(scene, "Label", parent, 0)->Object()->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetBold(bold);
  return t;
}

std::vector<engine::SpriteHandle> LoadToys(engine::SpriteLibrary& library) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception, and the
  // scene is built without toys.
  for (const auto& entry :
       std::filesystem::directory_iterator(library.SpritesFolder() / "toys", ec)) {
    if (entry.path().extension() == ".svg") names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting makes an index mean the same toy on each run over the
  // same files.
  std::sort(names.begin(), names.end());
  std::vector<engine::SpriteHandle> toys;
  for (const std::string& name : names) {
    // A sprite that fails to load is left out, so the toys after it move down one index.
    if (auto sprite = library.Load("toys/" + name)) toys.push_back(std::move(sprite));
  }
  return toys;
}

}  // namespace

void BuildDemoScene(Scene& scene, const std::filesystem::path& contentRoot) {
  auto& library = scene.Emplace<engine::SpriteLibrary>(contentRoot);
  const std::vector<engine::SpriteHandle> toys = LoadToys(library);
  // Indices wrap, so any number is valid: with 5 toys, 7 gives toy 2. Without toys the handle is
  // null.
  const auto toy = [&](std::size_t i) { return toys.empty() ? nullptr : toys[i % toys.size()]; };

  const Color ink = Color::Hex(0x4a2e5a);
  const Color orange = Color::Hex(0xff8a3d);
  const Color pink = Color::Hex(0xff5fa2);
  const Color card = Color::Hex(0xfffaf4);

  // Held until the function returns, so all the objects below are created within it.
  Scene::BuildScope build(scene);

  // The world: a table with a big toy on it and two small ones floating above.
  GameObject* table = scene.CreateObject("Table");
  table->SetPosition({0, 1.5f, 0});
  auto* top = table->AddComponent<engine::SpriteRenderer>();
  top->SetColor(Color::Hex(0xf6d7b0));
  top->SetSize({5.2f, 3.6f});
  top->SetSortingOrder(-1);
  GameObject* featured = scene.CreateObject("Featured", table);
  auto* featuredSprite = featured->AddComponent<engine::SpriteRenderer>();
  featuredSprite->SetSprite(toy(0));
  featuredSprite->SetSize({0, 2.4f});
  featured->AddComponent<Wobble>()->DegreesPerSecond = 6.0f;
  for (int side = -1; side <= 1; side += 2) {
    GameObject* small = scene.CreateObject("Floating", table);
    small->SetLocalPosition({side * 1.9f, 1.45f, 0});
    auto* s = small->AddComponent<engine::SpriteRenderer>();
    s->SetSprite(toy(side < 0 ? 7 : 13));
    s->SetSize({0, 0.9f});
    s->SetSortingOrder(1);
    auto* w = small->AddComponent<Wobble>();
    w->DegreesPerSecond = 25.0f;
    // Opposite phases keep the pair out of step: they start at about -24 and 24 degrees, near the
    // ends of their swing.
    w->Phase = side * 1.3f;
  }

  // The UI.
  GameObject* canvas = scene.CreateObject("DemoCanvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  auto* counter = canvas->AddComponent<TapCounter>();

  RectTransform* title = Rect(scene, "Title", canvas, {0.5f, 1}, {0.5f, 1}, {0, -40}, {1000, 130});
  Label(scene, title->Object(), "toyswap", 104, ink, true);
  RectTransform* hint = Rect(scene, "Hint", canvas, {0.5f, 1}, {0.5f, 1}, {0, -165}, {1000, 60});
  Label(scene, hint->Object(), "drag the shelf, tap a toy", 44, ink, false);

  RectTransform* count = Rect(scene, "Count", canvas, {0.5f, 0}, {0.5f, 0.5f}, {0, 880}, {600, 80});
  counter->Label = Label(scene, count->Object(), "Taps: 0", 60, ink, true);

  RectTransform* press =
      Rect(scene, "PressMe", canvas, {0.5f, 0}, {0.5f, 0.5f}, {0, 745}, {440, 140});
  press->Object()->AddComponent<engine::Image>()->SetColor(orange);
  auto* button = press->Object()->AddComponent<engine::Button>();
  Label(scene, press->Object(), "Press me", 58, Color::White(), true);
  // The click handlers outlive this function, so they hold a Ref and test it at each press.
  engine::Ref<TapCounter> counterRef(counter);
  button->OnClick.Add([counterRef] {
    if (TapCounter* c = counterRef.Get()) c->Tap();
  });

  RectTransform* bar = Rect(scene, "Meter", canvas, {0.5f, 0}, {0.5f, 0.5f}, {0, 610}, {800, 36});
  bar->Object()->AddComponent<engine::Image>()->SetColor(Color::Hex(0xe9dccf));
  auto* slider = bar->Object()->AddComponent<engine::Slider>();
  RectTransform* fill = Rect(scene, "Fill", bar->Object(), {0, 0}, {0, 0.5f}, {0, 0}, {0, 0});
  // Replaces the point anchor from Rect with the bar's left edge at full height; the width starts
  // at 0 and the slider takes the rectangle over below.
  fill->SetAnchors({0, 0}, {0, 1});
  fill->Object()->AddComponent<engine::Image>()->SetColor(pink);
  slider->SetFillRect(fill);
  slider->SetValue(0.0f);
  counter->Meter = slider;

  RectTransform* name = Rect(scene, "Name", canvas, {0.5f, 0}, {0.5f, 0.5f}, {0, 500}, {800, 100});
  name->Object()->AddComponent<engine::Image>()->SetColor(card);
  auto* field = name->Object()->AddComponent<engine::InputField>();
  auto* typed =
      Label(scene, Stretch(scene, "Text", name->Object(), 24)->Object(), "", 48, ink, false);
  typed->SetAlignment(engine::TextAlign::MiddleLeft);
  typed->SetWrap(false);
  auto* placeholder = Label(scene, Stretch(scene, "Placeholder", name->Object(), 24)->Object(),
                            "type a name here", 48, Color::Hex(0xb8a8b8), false);
  // Same inset, size and alignment as the typed text, so both begin at the same spot.
  placeholder->SetAlignment(engine::TextAlign::MiddleLeft);
  field->SetTextComponent(typed);
  field->SetPlaceholder(placeholder);
  field->CharacterLimit = 20;

  // The shelf: a scroll view of toy cards along the bottom; a tap puts the toy on the table.
  GameObject* shelf = scene.CreateObject("Shelf", canvas);
  auto* shelfRect = shelf->AddComponent<RectTransform>();
  // Anchored along the canvas's bottom edge: full width, and 380 high from the offsets.
  shelfRect->SetAnchors({0, 0}, {1, 0});
  shelfRect->SetPivot({0.5f, 0});
  shelfRect->SetOffsets({0, 0}, {0, 380});
  shelf->AddComponent<engine::Image>()->SetColor(Color::Hex(0xc9a7e8));
  auto* scroller = shelf->AddComponent<engine::ScrollView>();
  RectTransform* viewport = Stretch(scene, "Viewport", shelf, 20);
  viewport->Object()->AddComponent<engine::Image>()->SetColor(Color::Clear());
  GameObject* content = scene.CreateObject("Content", viewport->Object());
  auto* contentRect = content->AddComponent<RectTransform>();
  contentRect->SetAnchors({0, 0}, {0, 1});
  // The pivot on the left edge keeps the row's start in place when its width changes.
  contentRect->SetPivot({0, 0.5f});
  contentRect->SetSizeDelta({0, 0});
  auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
  row->Spacing = 24;
  row->PaddingLeft = row->PaddingRight = 16;
  scroller->SetViewport(viewport);
  scroller->SetContent(contentRect);

  engine::Ref<engine::SpriteRenderer> featuredRef(featuredSprite);
  // At least 12 cards, so the shelf has something to scroll even with few toys or none; 5 toys
  // repeat, and card 7 shows toy 2.
  const std::size_t cards = std::max<std::size_t>(toys.size(), 12);
  for (std::size_t i = 0; i < cards; ++i) {
    RectTransform* item = Rect(scene, "Toy" + std::to_string(i), content, {0, 0.5f}, {0.5f, 0.5f},
                               {0, 0}, {250, 300});
    item->Object()->AddComponent<engine::Image>()->SetColor(card);
    auto* tap = item->Object()->AddComponent<engine::Button>();
    RectTransform* picture = Stretch(scene, "Picture", item->Object(), 18);
    auto* image = picture->Object()->AddComponent<engine::Image>();
    image->SetSprite(toy(i));
    image->SetPreserveAspect(true);
    // The picture covers most of the card, so it must let presses through to the card's button.
    image->SetRaycastTarget(false);
    if (!toy(i)) image->SetColor(i % 2 ? orange : pink);
    // A copy of the handle for the closure: `toy` refers to the local vector, which is gone by the
    // time a card is tapped.
    const engine::SpriteHandle sprite = toy(i);
    tap->OnClick.Add([featuredRef, counterRef, sprite] {
      if (engine::SpriteRenderer* f = featuredRef.Get()) f->SetSprite(sprite);
      if (TapCounter* c = counterRef.Get()) c->Tap();
    });
  }
}

}  // namespace toyswap
