// The last part of the scene: it finds the buttons the other builders made, by name, and
// gives them life (idle animations, a punch on every click), and starts analytics.
#include <set>
#include <vector>

#include "game/fx/ButtonSound.h"
#include "game/fx/ClickResize.h"
#include "game/fx/ShakeButton.h"
#include "game/panels/LosePanel.h"
#include "game/panels/PopUp.h"
#include "game/panels/WinPanel.h"
#include "game/prompts/Analyticsobject.h"
#include "platform/ads/AdOverlay.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"

namespace toyswap {
namespace {

// The idle animations, as ShakeButton numbers them.
enum IdleAnimation { kShake = 0, kVibrateUp = 1, kSwivel = 2, kHop = 3, kPulse = 4 };

// Puts an element with an idle animation back to its rest each time it becomes active,
// just before its ShakeButton (added after it) restarts. An idle loop keeps running while
// its screen is hidden and is killed wherever it stands when the screen opens again; the
// new loop starts from there, so without this a button left mid-hop would rest a little
// higher after every visit to another screen. Only the channel the animation moves is put
// back: the panels scale their pieces in themselves.
class RestPose final : public engine::Component {
 public:
  int Animation = kShake;

 protected:
  void OnCreated() override {
    engine::GameObject* o = Object();
    rect_ = o->GetComponent<engine::RectTransform>();
    if (engine::RectTransform* r = rect_.Get()) anchored_ = r->AnchoredPosition();
    position_ = o->LocalPosition();
    euler_ = o->LocalEuler();
    scale_ = o->LocalScale();
  }
  void OnActivated() override {
    engine::GameObject* o = Object();
    switch (Animation) {
      case kSwivel:
        o->SetLocalEuler(euler_);
        break;
      case kPulse:
        o->SetLocalScale(scale_);
        break;
      default:
        if (engine::RectTransform* r = rect_.Get()) {
          r->SetAnchoredPosition(anchored_);
        } else {
          o->SetLocalPosition(position_);
        }
        break;
    }
  }

 private:
  engine::Ref<engine::RectTransform> rect_;
  engine::Vec2 anchored_{};
  engine::Vec3 position_{};
  engine::Vec3 euler_{};
  engine::Vec3 scale_{1.0f, 1.0f, 1.0f};
};

void Idle(engine::GameObject* button, int animation) {
  if (!button) return;
  button->AddComponent<RestPose>()->Animation = animation;
  auto* shake = button->AddComponent<ShakeButton>();
  shake->AnimationIndex = animation;
  shake->configured = true;
}

// The pieces whose own scale a panel or pop-up tweens when it shows. A click punch takes
// its rest size before the button's first active frame, which for these is the hidden
// scale 0, so they keep their plain click sound instead.
std::set<const engine::GameObject*> ScaledByTheirPanel(engine::Scene& scene) {
  std::set<const engine::GameObject*> out;
  const auto add = [&out](const engine::Ref<engine::GameObject>& piece) {
    if (const engine::GameObject* o = piece.Get()) out.insert(o);
  };
  for (engine::GameObject* root : scene.Roots()) {
    std::vector<WinPanel*> wins;
    root->GetComponentsInChildren(wins);
    for (WinPanel* p : wins) {
      for (const auto* piece :
           {&p->AdsNotready, &p->Arrow, &p->EanedBarObject, &p->AdButtonObject, &p->MultiplierBar,
            &p->LoseBtn, &p->TitleObject, &p->EmojiObject, &p->PopItButton})
        add(*piece);
    }
    std::vector<LosePanel*> losses;
    root->GetComponentsInChildren(losses);
    for (LosePanel* p : losses) {
      for (const auto* piece : {&p->LoseBtn, &p->TitleObject, &p->EmojiObject, &p->PopItButton})
        add(*piece);
    }
    std::vector<PopUp*> popUps;
    root->GetComponentsInChildren(popUps);
    for (PopUp* p : popUps)
      add(p->PopUpContainer);
  }
  return out;
}

// Every button of the game's own screens punches on click. ClickResize plays "Click"
// itself, so it takes the place of the button's ButtonSound (with both, a click would be
// heard twice). Left alone: the pieces their panel scales in (see above) and the ad
// stand-in's card, which is not the game's.
void PunchEveryButton(engine::Scene& scene) {
  const std::set<const engine::GameObject*> scaled = ScaledByTheirPanel(scene);
  std::vector<engine::Button*> buttons;
  for (engine::GameObject* root : scene.Roots())
    root->GetComponentsInChildren(buttons);
  for (engine::Button* button : buttons) {
    engine::GameObject* o = button->Object();
    if (scaled.contains(o) || o->GetComponentInParent<engine::AdOverlay>()) continue;
    if (o->GetComponent<ClickResize>()) continue;
    if (ButtonSound* sound = o->GetComponent<ButtonSound>()) scene.Destroy(sound);
    o->AddComponent<ClickResize>();
  }
}

}  // namespace

void BuildLiveliness(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  // Idle animations where the eye should go: the two ways to play, the rating entry, and
  // on the win panel the plain claim and the ad button.
  Idle(s.Find("MainMenuCanvas/TradeModeButton"), kPulse);
  Idle(s.Find("MainMenuCanvas/PopModeButton"), kHop);
  Idle(s.Find("MainMenuCanvas/RateButton"), kSwivel);
  Idle(s.Find("ClaimButton"), kShake);
  for (engine::GameObject* root : s.Roots()) {
    std::vector<WinPanel*> wins;
    root->GetComponentsInChildren(wins);
    for (WinPanel* p : wins)
      Idle(p->AdButtonObject.Get(), kVibrateUp);
  }
  PunchEveryButton(s);

  if (engine::GameObject* managers = s.Find("Managers")) managers->AddComponent<Analyticsobject>();
}

}  // namespace toyswap
