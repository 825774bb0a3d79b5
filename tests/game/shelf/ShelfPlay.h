#pragma once

#include <string>

#include "game/flow/ViewManager.h"
#include "game/shelf/DraggableButton.h"
#include "game/shelf/TradableBtn.h"
#include "platform/input/PointerScript.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/ScreenHitCenter.h"
#include "support/game/GameFixture.h"

namespace toyswap::testing {

// The real game on the trade screen, with a finger that presses, moves and lets go at
// screen points (reference pixels) one frame at a time.
struct ShelfPlay {
  explicit ShelfPlay(testing_support::GameFixture::Options options = {})
      : game(std::move(options)) {
    game.AcceptConsent();
    game.Tap("TradeModeButton");
    game.Wait(1.2);  // behind the fade, then the whole pop-its tab
  }

  engine::Scene& Scene() { return game.GetScene(); }
  ViewManager* View() { return ViewManager::Instance(); }

  engine::GameObject* Button(const std::string& id) {
    return View()->ScorllerContent->FindChild(id);
  }
  TradableBtn* Shelf(const std::string& id) {
    engine::GameObject* b = Button(id);
    return b ? b->GetComponent<TradableBtn>() : nullptr;
  }
  engine::GameObject* Holder(const std::string& id) {
    return Button(id) ? Button(id)->FindChild("PictureHolder") : nullptr;
  }
  engine::Vec2 Centre(const std::string& id) {
    return engine::ScreenHitCenter(Button(id)).value_or(engine::Vec2{});
  }
  // The screen point over a world point of the table.
  engine::Vec2 Screen(engine::Vec2 world) {
    return Scene().Get<engine::Camera>().WorldToScreen({world.x, world.y, 0.0f});
  }

  void Step() {
    engine::PointerScript& finger = Scene().Get<engine::PointerScript>();
    while (!finger.Idle())
      game.Frames(1);
  }
  void Press(engine::Vec2 p) {
    Scene().Get<engine::PointerScript>().Press(p);
    Step();
  }
  void MoveTo(engine::Vec2 p) {
    Scene().Get<engine::PointerScript>().Move(p);
    Step();
  }
  void Release() {
    Scene().Get<engine::PointerScript>().Release();
    Step();
  }
  // Press on a shelf button, move in a few steps to `to`, let go.
  void DragToy(const std::string& id, engine::Vec2 to) {
    const engine::Vec2 from = Centre(id);
    Press(from);
    for (int i = 1; i <= 4; ++i)
      MoveTo(from + (to - from) * (static_cast<float>(i) / 4.0f));
    Release();
  }

  testing_support::GameFixture game;
};

}  // namespace toyswap::testing
