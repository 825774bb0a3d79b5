/*
 * Hands hand-made SDL events to the input feed and checks what the scene makes of them after a
 * frame. Mouse and touch both end as presses on the pointer device, in reference pixels with y up,
 * while text and key events end in the text input; a journal and the focused field show the
 * result.
 */
#include "platform/input/SdlInputFeed.h"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/input/InputProbes.h"
#include "platform/input/PointerDevice.h"
#include "platform/input/TextInput.h"
#include "support/HeadlessGame.h"

namespace engine {
namespace {

using input_test::FakeHits;
using input_test::Journal;
using input_test::TapProbe;

// which tells a real mouse from the clicks SDL makes up for touches; the second kind carries
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels as in
// MouseButton.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlInputFeedTest, MouseAndTouchEachTapOnceInReferencePixels) {
  Journal journal;
  testing_support::HeadlessGame game;
  Scene& scene = game.GetScene();
  FakeHits ui;
  scene.Get<EventSystem>().AddProvider(&ui);
  GameObject* button = scene.CreateObject("button");
  button->AddComponent<TapProbe>(journal, "button");
  ui.Add(button, {500, 1800}, {600, 1900});  // near the top of the screen

  // A window at half the reference size: window y grows downwards.
  SdlInputFeed feed(scene.Get<PointerDevice>(), scene.Get<TextInput>(), [](Vec2 w) {
    // Window (275, 60) becomes (550, 1920 - 120) = (550, 1800), on the button's lower edge.
    return Vec2{w.x * 2, 1920 - w.y * 2};
  });
  // Needed to scale touches: (0.5, 0.05) of 540 x 960 is window point (270, 48), so (540, 1824) in
  // reference pixels.
  feed.SetWindowSize({540, 960});

  feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 275, 60));
  feed.Handle(MouseButton(SDL_MOUSEBUTTONUP, 275, 60));
  game.Frames(1);
  EXPECT_EQ(scene.Get<Pointer>().Position(), (Vec2{550, 1800}));

  // A touch arrives as a finger and again as a made-up mouse click: it counts once.
  feed.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.05f));
  feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 48, SDL_TOUCH_MOUSEID));
  game.Frames(1);
  feed.Handle(Finger(SDL_FINGERUP, 3, 0.5f, 0.05f));
  feed.Handle(MouseButton(SDL_MOUSEBUTTONUP, 270, 48, SDL_TOUCH_MOUSEID));
  game.Frames(1);
  EXPECT_EQ(journal, (Journal{"button:down", "button:up", "button:click", "button:down",
                              "button:up", "button:click"}));
  // A lifted finger leaves the screen; the mouse stays where it was.
  EXPECT_EQ(scene.Get<Pointer>().PresentSet(), Pointer::Bit(kMousePointer));
  // ui is destroyed before the game, so it must be taken out first.
  scene.Get<EventSystem>().RemoveProvider(&ui);
}

struct Field : Component {};

TEST(SdlInputFeedTest, TypingReachesTheFocusedField) {
  testing_support::HeadlessGame game;
  Scene& scene = game.GetScene();
  auto* field = scene.CreateObject("field")->AddComponent<Field>();
  TextInput& text = scene.Get<TextInput>();
  text.Focus(field);
  SdlInputFeed feed(scene.Get<PointerDevice>(), text, [](Vec2 w) { return w; });

  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // The last byte stays zero from the initialisation, so the copy is terminated.
  std::strncpy(typed.text.text, "hi!", sizeof typed.text.text - 1);
  SDL_Event backspace{};
  backspace.type = SDL_KEYDOWN;
  backspace.key.keysym.sym = SDLK_BACKSPACE;
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.sym = SDLK_a;
  EXPECT_TRUE(feed.Handle(typed));
  EXPECT_TRUE(feed.Handle(backspace));
  // Letters arrive as text events; the key press is left alone, or the letter could count twice.
  EXPECT_FALSE(feed.Handle(other));
  game.Frames(1);
  std::string s;
  text.ConsumeText(field, s);
  EXPECT_EQ(s, "hi");
}

}  // namespace
}  // namespace engine
