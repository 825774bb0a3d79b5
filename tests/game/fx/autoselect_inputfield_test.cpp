// AutoselectInputfield gives its field the keyboard focus at every activation.
#include <gtest/gtest.h>

#include "FxTestScene.h"
#include "game/fx/AutoselectInputfield.h"
#include "platform/input/TextInput.h"
#include "platform/ui/InputField.h"
#include "support/HeadlessGame.h"

namespace toyswap {
namespace {

// Builds a hidden form with an input field inside, then opens and closes the form twice, checking
// the field's focus after every switch.
TEST(AutoselectInputfield, FocusesItsFieldEachTimeItBecomesActive) {
  testing_support::HeadlessGame game;
  engine::Scene& s = game.GetScene();
  engine::GameObject* form = nullptr;
  engine::InputField* field = nullptr;
  {
    engine::Scene::BuildScope build(s);
    form = fx_testing::Element(s, fx_testing::Canvas(s), "Form")->Object();
    engine::GameObject* o = fx_testing::Element(s, form, "Field")->Object();
    field = o->AddComponent<engine::InputField>();
    o->AddComponent<AutoselectInputfield>();
    form->SetActive(false);
  }
  game.Frames(1);
  EXPECT_FALSE(field->IsFocused());
  for (int opening = 0; opening < 2; ++opening) {
    form->SetActive(true);
    // No frame runs between the activation and these checks, so the focus has to arrive within
    // SetActive itself.
    EXPECT_TRUE(field->IsSelected());
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(s.Get<engine::TextInput>().Focused(), field);
    game.Frames(2);
    EXPECT_TRUE(field->IsFocused());
    form->SetActive(false);
    // Hiding the parent form drops the focus at once, so the second opening starts unfocused and
    // has to gain it again.
    EXPECT_FALSE(field->IsFocused());
  }
}

}  // namespace
}  // namespace toyswap
