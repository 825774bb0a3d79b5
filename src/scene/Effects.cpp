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
  const engine::SpriteHandle stars = ctx.Sprite("fx/stars.svg");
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
  const engine::SpriteHandle sparkle = ctx.Sprite("fx/sparkle.svg");
  ctx.game->ParticleThing =
      engine::Template("ParticleThing", [sparkle](engine::Scene& s, engine::GameObject* parent) {
        engine::GameObject* o = s.CreateObject("ParticleThing", parent);
        auto* sprite = o->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(sparkle);
        sprite->SetSize({0.5f, 0.5f});
        sprite->SetSortingOrder(30000);
        auto* burst = o->AddComponent<EffectBurst>();
        burst->Duration = 0.35f;
        burst->GrowTo = 1.8f;
        return o;
      });
}

}  // namespace toyswap
