#pragma once

// Playing the pop screen of the real game: getting there, finding a pop-it's shelf button,
// reading the board as the state dump shows it, and counting the sounds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/economy/TradableScriptable.h"
#include "game/flow/ViewManager.h"
#include "game/fx/AudioManager.h"
#include "game/pop/PopButton.h"
#include "game/pop/PopDump.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerScript.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ScreenHitCenter.h"
#include "support/game/GameFixture.h"

namespace pop_play {

using testing_support::GameFixture;

// From the first start through the consent and the menu to the pop screen, its shelf
// filled and its board standing still.
inline void EnterPopScreen(GameFixture& game) {
  game.AcceptConsent();
  game.Wait(1.0);
  game.Tap("PopModeButton");
  game.Wait(2.0);
}

// The shots counted here need clips of these names; the game's sound set may not have
// them all (a sound without a clip plays nothing), so the test supplies any that are
// missing.
inline void EnsureClips(GameFixture&) {
  toyswap::AudioManager* audio = toyswap::AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  if (audio->PopSound.Empty())
    audio->PopSound = engine::AudioClip("pop", std::vector<float>(64, 0.1f));
  for (const char* name : {"Get", "Pick"}) {
    bool has = false;
    for (const engine::AudioClip& clip : audio->GameSounds)
      has = has || clip.Name() == name;
    if (!has) audio->GameSounds.emplace_back(name, std::vector<float>(64, 0.1f));
  }
}

inline const std::vector<engine::PlayedShot>& Shots(GameFixture& game) {
  return game.GetScene().Get<engine::AudioSystem>().Recording()->Shots();
}
// The shots of `clip` from shot `from` on.
inline std::size_t ShotsOf(GameFixture& game, const std::string& clip, std::size_t from) {
  std::size_t n = 0;
  const auto& shots = Shots(game);
  for (std::size_t i = from; i < shots.size(); ++i)
    n += shots[i].Clip == clip ? 1 : 0;
  return n;
}
inline std::size_t PopShots(GameFixture& game) {
  const std::string& pop = toyswap::AudioManager::Instance()->PopSound.Name();
  std::size_t n = 0;
  for (const engine::PlayedShot& shot : Shots(game))
    n += shot.Clip == pop ? 1 : 0;
  return n;
}

// The pop shelf's button of an item, or null.
inline toyswap::PopButton* ShelfButton(const std::string& id) {
  engine::GameObject* content = toyswap::ViewManager::Instance()->PopsScorllerContent.Get();
  for (engine::GameObject* child : content->Children()) {
    auto* b = child->GetComponent<toyswap::PopButton>();
    if (b && b->ItemId() == id) return b;
  }
  return nullptr;
}

// A tap target for the fixture: the object's position on the screen, as "X,Y".
inline engine::Vec2 PointOf(const engine::Component* c) {
  const auto at = engine::ScreenHitCenter(c->Object());
  EXPECT_TRUE(at.has_value());
  return at.value_or(engine::Vec2{});
}

inline nlohmann::ordered_json Pop(GameFixture& game) {
  return toyswap::PopDump(game.GetScene());
}

// Plays a pointer script to its end.
inline void Play(GameFixture& game) {
  engine::PointerScript& pointer = game.GetScene().Get<engine::PointerScript>();
  while (!pointer.Idle())
    game.Frames(1);
}

// One continuous slide over every bubble of the board: pressed above it, along each row of
// the dump in turn, released below it.
inline void SlideAcrossBoard(GameFixture& game, float secondsPerBubble = 0.1f) {
  const nlohmann::ordered_json pop = Pop(game);
  engine::PointerScript& pointer = game.GetScene().Get<engine::PointerScript>();
  pointer.Press({540, 1860});
  for (const auto& b : pop["bubbles"])
    pointer.Glide({b[0].get<float>(), b[1].get<float>()}, secondsPerBubble);
  pointer.Glide({540, 760}, 0.2f);
  pointer.Release();
  Play(game);
}

}  // namespace pop_play
