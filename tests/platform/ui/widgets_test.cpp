/*
 * Tests a slider, a button and a text field, built on a bare canvas and read back through their
 * public state. The slider test needs just a scene, because its results are read straight after
 * the setter. The button and field tests run inside a headless game: input is queued on the
 * pointer device and takes effect when a frame is run, so pushes come first, then the frame, then
 * the checks. Listeners count the announced events in local or fixture counters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "platform/input/PointerDevice.h"
#include "platform/input/TextInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

TEST(Slider, StoresItsValueClampedAndShowsItAsTheFill) {
  engine::Scene scene;
  GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
  engine::RectTransform* bar = ui_test::MakeRect(scene, "Fairness", canvas, {540, 960}, {800, 40});
  auto* slider = bar->Object()->AddComponent<engine::Slider>();
  engine::RectTransform* fill = ui_test::MakeRect(scene, "Fill", bar->Object(), {}, {0, 0});
  // Anchored to the bar's left edge over its full height, with the pivot on that edge, the fill
  // widens to the right while its left side stays put.
  fill->SetAnchors({0, 0}, {0, 1});
  fill->SetPivot({0, 0.5f});
  slider->SetFillRect(fill);
  int changes = 0;
  slider->OnValueChanged.Add([&] { ++changes; });

  struct Case {
    float set;
    float stored;
  };
  // Order matters, as a row counts as a change only against the value the row before it left. The
  // five changes are 0.5, 0.25, 1.5 (stored as 1), -0.5 (stored as 0) and 0.75.
  const Case cases[] = {{0.5f, 0.5f},  {0.25f, 0.25f}, {1.5f, 1.0f}, {1.0f, 1.0f},
                        {-0.5f, 0.0f}, {0.0f, 0.0f},   {NAN, 0.0f},  {0.75f, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.stored);
    const engine::Rect r = fill->ScreenRect();
    // The bar is 800 wide around x 540, so its left edge is at 540 - 400 = 140.
    EXPECT_FLOAT_EQ(r.min.x, 140.0f);
    EXPECT_FLOAT_EQ(r.Width(), 800.0f * c.stored);
    EXPECT_FLOAT_EQ(r.Height(), 40.0f);
  }
  // Only real changes are announced: 1.0 after 1.5, 0.0 after -0.5 and NaN are not.
  EXPECT_EQ(changes, 5);
}

// The click listener captures this, so the fixture must stay at the address where it was built.
struct ButtonScene {
  explicit ButtonScene(engine::Scene& scene) {
    GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
    image = ui_test::MakeImage(scene, "Claim", canvas, {540, 960}, {300, 120});
    image->SetColor({1, 0.5f, 0, 0.8f});
    button = image->Object()->AddComponent<engine::Button>();
    button->OnClick.Add([this] { ++clicks; });
  }
  engine::Image* image;
  engine::Button* button;
  int clicks = 0;
};

TEST(Button, ClicksOnReleaseOverItAndTintsWhileHeld) {
  testing_support::HeadlessGame game;
  engine::Scene& scene = game.GetScene();
  ButtonScene b(scene);
  auto& pointer = scene.Get<engine::PointerDevice>();

  pointer.PushDown({540, 960});
  game.Frames(1);
  EXPECT_TRUE(b.button->IsPressed());
  EXPECT_EQ(b.image->StateTint(), b.button->PressedTint);
  EXPECT_EQ(b.image->GetColor(), (Color{1, 0.5f, 0, 0.8f}));  // the game's colour stays
  EXPECT_EQ(b.clicks, 0);
  // Still inside the button, which spans x 390 to 690 and y 900 to 1020, so a small slip of the
  // finger keeps the click.
  pointer.PushUp({545, 950});
  game.Frames(1);
  EXPECT_EQ(b.clicks, 1);
  EXPECT_EQ(b.image->StateTint(), Color::White());

  // Released away from it: no click.
  pointer.PushDown({540, 960});
  pointer.PushMove({540, 1300});
  pointer.PushUp({540, 1300});
  game.Frames(1);
  EXPECT_EQ(b.clicks, 1);

  b.button->SetInteractable(false);
  // The disabled tint shows at once, with no frame run in between.
  EXPECT_EQ(b.image->StateTint(), b.button->DisabledTint);
  pointer.PushDown({540, 960});
  pointer.PushUp({540, 960});
  game.Frames(1);
  EXPECT_EQ(b.clicks, 1);
  EXPECT_FALSE(b.button->IsPressed());
}

// Counts ends and submits separately, since an edit can end without being submitted. Its listeners
// also capture this, so it must not be moved or copied.
struct FieldScene {
  explicit FieldScene(engine::Scene& scene) {
    GameObject* canvas = ui_test::MakeCanvas(scene, "Canvas");
    engine::Image* back = ui_test::MakeImage(scene, "Feedback", canvas, {540, 960}, {800, 100});
    field = back->Object()->AddComponent<engine::InputField>();
    engine::RectTransform* t =
        ui_test::MakeRect(scene, "Text", back->Object(), {400, 50}, {780, 90});
    text = t->Object()->AddComponent<engine::Text>();
    engine::RectTransform* p =
        ui_test::MakeRect(scene, "Hint", back->Object(), {400, 50}, {780, 90});
    placeholder = p->Object()->AddComponent<engine::Text>();
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->OnEndEdit.Add([this] { ++ends; });
    field->OnSubmit.Add([this] { ++submits; });
  }
  engine::InputField* field;
  engine::Text* text;
  engine::Text* placeholder;
  int ends = 0;
  int submits = 0;
};

TEST(InputField, TakesTheTypingWhileFocused) {
  testing_support::HeadlessGame game;
  engine::Scene& scene = game.GetScene();
  FieldScene f(scene);
  f.field->CharacterLimit = 6;
  auto& device = scene.Get<engine::PointerDevice>();

  // Typing before the field is focused goes nowhere.
  device.PushText("lost");
  // This frame uses up the typing while nothing has focus, so it cannot turn up in the field
  // later.
  game.Frames(1);
  EXPECT_EQ(f.field->Text(), "");
  EXPECT_TRUE(f.placeholder->Enabled());

  // Selected and activated from code (as when it shows), it takes the keyboard.
  f.field->Select();
  f.field->ActivateInputField();
  EXPECT_TRUE(f.field->IsFocused());
  EXPECT_TRUE(scene.Get<engine::TextInput>().WantsText());
  // The limit counts characters, not bytes: the six kept take 7 bytes, and a 6-byte limit would
  // have dropped the t.
  device.PushText("Fun \xC3\xA9t\xC3\xA9!");  // "Fun été!": 8 characters
  game.Frames(1);
  EXPECT_EQ(f.field->Text(), "Fun \xC3\xA9t");  // held to 6 characters
  EXPECT_EQ(f.text->GetText(), f.field->Text());
  EXPECT_FALSE(f.placeholder->Enabled());
  // The two presses remove the t and then the whole two-byte é, leaving four characters.
  device.PushKey(engine::Key::Backspace);
  device.PushKey(engine::Key::Backspace);
  game.Frames(1);
  EXPECT_EQ(f.field->Text(), "Fun ");

  // Enter ends the editing.
  device.PushKey(engine::Key::Enter);
  game.Frames(1);
  EXPECT_FALSE(f.field->IsFocused());
  EXPECT_FALSE(f.text->CaretVisible());
  EXPECT_EQ(f.submits, 1);
  EXPECT_EQ(f.ends, 1);

  // A press on it focuses it again; a press elsewhere ends the editing.
  device.PushDown({540, 960});
  device.PushUp({540, 960});
  game.Frames(1);
  EXPECT_TRUE(f.field->IsFocused());
  device.PushDown({100, 100});
  device.PushUp({100, 100});
  game.Frames(2);
  EXPECT_FALSE(f.field->IsFocused());
  EXPECT_EQ(f.ends, 2);
  EXPECT_EQ(f.submits, 1);

  // Hiding the field ends it as well.
  f.field->ActivateInputField();
  // Switches off the canvas, the field's parent, so the field must notice an ancestor being
  // hidden, and without waiting for a frame.
  f.field->Object()->Parent()->SetActive(false);
  EXPECT_FALSE(f.field->IsFocused());
  EXPECT_EQ(f.ends, 3);
}

}  // namespace
