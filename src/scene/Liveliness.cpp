// The last part of the scene: it finds the buttons the other builders made, by name, and
// gives them their idle animations (their click punch is their builder's: ui::Click), and
// starts analytics.
#include <vector>

#include "game/fx/ShakeButton.h"
#include "game/panels/WinPanel.h"
#include "game/prompts/Analyticsobject.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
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

  if (engine::GameObject* managers = s.Find("Managers")) managers->AddComponent<Analyticsobject>();
}

}  // namespace toyswap
