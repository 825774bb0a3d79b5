#pragma once

// A small pop game on a hand-built scene: the effect template, the audio manager with a pop
// clip, the screen director, and boards made from a test template of bubbles in one row.

#include <cstddef>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "game/fx/AudioManager.h"
#include "game/pop/PopContainer.h"
#include "game/pop/Popit.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerDevice.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/WorldHitProvider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/tween/TweenEngine.h"
#include "support/HeadlessGame.h"

namespace pop_test {

inline constexpr float kSpacing = 0.6f;  // world units between bubble centres
inline constexpr float kRadius = 0.25f;
inline constexpr engine::Color kFresh{0.9f, 0.2f, 0.4f, 1.0f};

// A board of `bubbles` bubbles in a row along y = 0 from x = 0, and, unless `withBase` is
// false, a base child that holds the Shadow at local x `shadowX`.
inline engine::Template RowBoard(std::string name, int bubbles, bool withBase = true,
                                 float shadowX = 0.2f, float scaleX = 1.0f) {
  return engine::Template(name, [=](engine::Scene& s, engine::GameObject* parent) {
    engine::GameObject* board = s.CreateObject(name, parent);
    board->SetLocalScale({scaleX, 1, 1});
    auto* container = board->AddComponent<toyswap::PopContainer>();
    if (withBase) {
      engine::GameObject* base = s.CreateObject("Base", board);
      base->AddComponent<engine::SpriteRenderer>();
      engine::GameObject* shadow = s.CreateObject("Shadow", base);
      shadow->SetLocalPosition({shadowX, -0.3f, 0});
      container->Shadow = shadow;
    }
    for (int i = 0; i < bubbles; ++i) {
      engine::GameObject* b = s.CreateObject("Bubble" + std::to_string(i), board);
      b->SetLocalPosition({kSpacing * static_cast<float>(i), 0, 0});
      b->AddComponent<engine::SpriteRenderer>()->SetColor(kFresh);
      b->AddComponent<engine::CircleCollider2D>()->Radius = kRadius;
      b->AddComponent<toyswap::Popit>();
    }
    return board;
  });
}

// The scene every pop test plays on. The world is seen at the reference conversion: 192
// pixels to the unit, the origin at the centre of the 1080 x 1920 screen.
struct PopScene {
  PopScene() : s(game.GetScene()) {
    s.Get<engine::WorldHitProvider>();
    s.Get<engine::TweenEngine>();
    engine::Scene::BuildScope build(s);
    engine::GameObject* managers = s.CreateObject("Managers");
    gm = managers->AddComponent<toyswap::GameManager>();
    gm->ParticleThing = engine::Template("Spark", [](engine::Scene& scene, engine::GameObject* p) {
      engine::GameObject* o = scene.CreateObject("Spark", p);
      o->SetLocalPosition({5, 5, 0});  // the pop puts it on the bubble's centre
      return o;
    });
    view = managers->AddComponent<toyswap::ViewManager>();
    engine::GameObject* audioObject = s.CreateObject("Audio", managers);
    audioObject->AddComponent<engine::AudioSource>();
    audio = audioObject->AddComponent<toyswap::AudioManager>();
    audio->PopSound = engine::AudioClip("pop", std::vector<float>(64, 0.1f));
  }

  // A board made from `tmpl` at the top level, its container and its bubbles in order.
  engine::GameObject* Make(const engine::Template& tmpl) {
    board = s.Instantiate(tmpl, nullptr, false);
    container = board->GetComponent<toyswap::PopContainer>();
    bubbles.clear();
    for (engine::GameObject* c : board->Children()) {
      if (auto* p = c->GetComponent<toyswap::Popit>()) bubbles.push_back(p);
    }
    return board;
  }

  // Screen pixels of a world point, and of a bubble's centre.
  static engine::Vec2 Px(engine::Vec2 world) { return {540 + world.x * 192, 960 + world.y * 192}; }
  engine::Vec2 At(std::size_t bubble) const {
    const engine::Vec3 w = bubbles[bubble]->Object()->Position();
    return Px({w.x, w.y});
  }
  static engine::Vec2 Outside() { return Px({0, 3}); }

  // One frame with these pointer records.
  void Down(engine::Vec2 p) {
    Device().PushDown(p);
    game.Frames(1);
  }
  void MoveTo(engine::Vec2 p) {
    Device().PushMove(p);
    game.Frames(1);
  }
  void Up() {
    Device().PushUp(Device().Primary().Position());
    game.Frames(1);
  }
  void Tap(engine::Vec2 p) {
    Down(p);
    Up();
  }
  engine::PointerDevice& Device() { return s.Get<engine::PointerDevice>(); }

  std::size_t Pops() { return Shots("pop"); }
  std::size_t Shots(const std::string& clip) {
    std::size_t n = 0;
    for (const engine::PlayedShot& shot : s.Get<engine::AudioSystem>().Recording()->Shots())
      n += shot.Clip == clip ? 1 : 0;
    return n;
  }
  std::size_t Sparks(std::size_t bubble) const {
    std::size_t n = 0;
    for (engine::GameObject* c : bubbles[bubble]->Object()->Children())
      n += c->Name() == "Spark" ? 1 : 0;
    return n;
  }
  std::size_t PoppedCount() const {
    std::size_t n = 0;
    for (const toyswap::Popit* b : bubbles)
      n += b->AlreadyPopped ? 1 : 0;
    return n;
  }
  engine::Color Tint(std::size_t bubble) const {
    return bubbles[bubble]->MyRenderer.Get()->GetColor();
  }

  testing_support::HeadlessGame game;
  engine::Scene& s;
  toyswap::GameManager* gm = nullptr;
  toyswap::ViewManager* view = nullptr;
  toyswap::AudioManager* audio = nullptr;
  engine::GameObject* board = nullptr;
  toyswap::PopContainer* container = nullptr;
  std::vector<toyswap::Popit*> bubbles;
};

}  // namespace pop_test
