#pragma once

#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class Button;
class GameObject;
class Scene;
class Text;

// The full-screen card the ad stand-in shows while an ad plays: a plain card that says it
// is a sample advertisement, a countdown to the reward, and a close button that appears
// once the countdown has run out. It draws above everything (the highest canvas order) and
// its backdrop takes every touch, so nothing of the game can be pressed through it.
//
// The overlay presents for the scene's Ads facility: Create makes its objects at the root
// of the scene and hands it to the SDK, so make the Ads facility first. The SDK drives it
// (ShowAd, Countdown, HideAd); its close button asks the SDK to close the ad.
class AdOverlay : public Component, public adsdk::AdPresenter {
 public:
  static constexpr int kSortOrder = 32000;

  static AdOverlay* Create(Scene& scene);

  void ShowAd(const std::string& unitId, double length) override;
  void Countdown(int secondsLeft) override;
  void HideAd() override;

  // What the card shows now, for tests and the state dump.
  bool IsShown() const;
  bool IsCloseButtonShown() const;
  std::string CountdownText() const;
  GameObject* CloseButtonObject() const { return closeButton_.Get(); }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  Ref<GameObject> canvas_;
  Ref<GameObject> closeButton_;
  Ref<Text> countdown_;
};

}  // namespace engine
