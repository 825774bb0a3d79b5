#include "scene/GameScene.h"

#include "game/ads/AdsManager.h"
#include "game/economy/PriceManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ViewManager.h"
#include "game/fx/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/system/Settings.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"

namespace toyswap {

engine::SpriteHandle SceneContext::Sprite(std::string_view path) {
  std::string why;
  engine::SpriteHandle sprite = sprites.Load(path, &why);
  if (!sprite && missing.empty()) missing = why.empty() ? std::string(path) : why;
  return sprite;
}

namespace {

// The catalogue's records get their pictures; the pop game's its board templates, which
// the pop screen's builder sets afterwards by name. A toy without its picture is broken
// content, however far the scene's own art has come: the game does not start on it.
void LoadRecordSprites(SceneContext& ctx, std::vector<TradableScriptable>& records,
                       std::string_view array) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    TradableScriptable& r = records[i];
    std::string why;
    r.TradableSprite = ctx.sprites.Load(r.SpritePath, &why);
    if (!r.TradableSprite && ctx.missing.empty()) {
      ctx.missing = "catalogue.json: " + std::string(array) + "[" + std::to_string(i) + "] \"" +
                    r.Name + "\" has a picture that cannot be drawn: " + why;
    }
  }
}

}  // namespace

void BuildManagers(SceneContext& ctx) {
  engine::GameObject* managers = ctx.scene.CreateObject("Managers");
  ctx.game = managers->AddComponent<GameManager>();
  ctx.price = managers->AddComponent<PriceManager>();
  ctx.view = managers->AddComponent<ViewManager>();
  // The audio manager plays effects on the audio source of its own object; the music has
  // a source of its own.
  engine::GameObject* audio = ctx.scene.CreateObject("Audio", managers);
  audio->AddComponent<engine::AudioSource>();
  ctx.audio = audio->AddComponent<AudioManager>();
  engine::GameObject* music = ctx.scene.CreateObject("Music", audio);
  ctx.audio->Music = music->AddComponent<engine::AudioSource>();
  // The ads manager has an object of its own: a duplicate destroys its object.
  auto* ads = ctx.scene.CreateObject("AdsManager", managers)->AddComponent<AdsManager>();
  ads->AdmobAndroidRewarded = ctx.settings.GetString("ads.unitId");
  ctx.world = ctx.scene.CreateObject("World");
}

bool BuildSceneParts(engine::Scene& scene, const Catalogue& catalogue,
                     const engine::Settings& settings, std::span<const ScenePart> parts,
                     std::string* error) {
  engine::SpriteLibrary& sprites = scene.Get<engine::SpriteLibrary>();
  SceneContext ctx(scene, settings, sprites);
  {
    engine::Scene::BuildScope build(scene);
    BuildManagers(ctx);
    ctx.toys = catalogue.Toys;
    ctx.pops = catalogue.Pops;
    ctx.price->ProfileKey = settings.GetString("profile.key");
    LoadRecordSprites(ctx, ctx.toys, "Toys");
    LoadRecordSprites(ctx, ctx.pops, "Pops");
    for (ScenePart part : parts)
      part(ctx);
    ctx.price->SetCatalogue(std::move(ctx.toys), std::move(ctx.pops));
    if (!ctx.missing.empty()) {
      if (error) *error = ctx.missing;
      // Nothing of a broken scene may run: destroyed before the build scope closes, no
      // component hears a hook (no profile is loaded or written).
      const std::vector<engine::GameObject*> roots = scene.Roots();
      for (engine::GameObject* root : roots)
        scene.Destroy(root);
      return false;
    }
  }
  return true;
}

bool BuildGameScene(engine::Scene& scene, const Catalogue& catalogue,
                    const engine::Settings& settings, std::string* error) {
  static constexpr ScenePart kEveryPart[] = {BuildSounds,     BuildEffects,   BuildTradeTable,
                                             BuildTradeShelf, BuildPopScreen, BuildCoinsCanvas,
                                             BuildMainMenu,   BuildPanels,    BuildPrompts,
                                             BuildConsent,    BuildFade,      BuildLiveliness};
  return BuildSceneParts(scene, catalogue, settings, kEveryPart, error);
}

}  // namespace toyswap
