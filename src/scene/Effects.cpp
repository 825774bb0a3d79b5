// The effect templates that the game places in the world: the stars burst where a toy
// lands on the table, and the sparkle on a popped bubble.
#include "game/flow/GameManager.h"
#include "game/fx/EffectBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"

namespace toyswap {

void BuildEffects(SceneContext& ctx) {
  const engine::SpriteHandle stars = ctx.Sprite("fx/stars_burst.svg");
  ctx.game->StarsParticles =
      engine::Template("StarsParticles", [stars](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("StarsParticles", parent);
        auto* sprite = o->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(stars);
        sprite->SetSize({1.0f, 1.0f});
        sprite->SetSortingOrder(30000);  // above every table toy
        auto* burst = o->AddComponent<EffectBurst>();
        burst->Duration = 0.5f;
        return o;
      });
  // The pop of a bubble: a ring of droplets that widens from under the finger while four
  // sparkles ride out on it, all fading; the copy removes itself when it has played.
  const engine::SpriteHandle ring = ctx.Sprite("fx/pop_ring.svg");
  const engine::SpriteHandle sparkle = ctx.Sprite("fx/sparkle.svg");
  ctx.game->ParticleThing = engine::Template(
      "ParticleThing", [ring, sparkle](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("ParticleThing", parent);
        o->SetLocalScale({0.4f, 0.4f, 1.0f});
        auto* sprite = o->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(ring);
        sprite->SetSize({0.52f, 0.52f});
        sprite->SetColor(engine::Color::Hex(0xfff4fb));
        sprite->SetSortingOrder(30000);
        constexpr engine::Vec3 kSparkles[] = {
            {0.34f, 0.2f, 0}, {-0.3f, 0.26f, 0}, {-0.24f, -0.3f, 0}, {0.28f, -0.26f, 0}};
        constexpr unsigned kColours[] = {0xffe066, 0xff8fc8, 0x9be7ff, 0xffffff};
        for (int i = 0; i < 4; ++i) {
          engine::GameObject* spark = s.CreateObject("Sparkle", o);
          spark->SetLocalPosition(kSparkles[i]);
          auto* r = spark->AddComponent<engine::SpriteRenderer>();
          r->SetSprite(sparkle);
          r->SetSize({0.16f, 0.16f});
          r->SetColor(engine::Color::Hex(kColours[i]));
          r->SetSortingOrder(30001);
        }
        auto* burst = o->AddComponent<EffectBurst>();
        burst->Duration = 0.3f;
        burst->GrowTo = 3.0f;  // 0.4 to 1.2
        return o;
      });
}

}  // namespace toyswap
