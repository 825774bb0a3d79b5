/*
 * Builds a sample ad screen out of scene objects and runs it as the ad SDK's presenter. Create
 * leaves the canvas hidden and keeps hold of the parts that change later; ShowAd reveals it,
 * Countdown rewrites the line and brings out the close button at zero, and HideAd puts it away.
 * The close button hides nothing itself: it asks Ads to close.
 */
#include "platform/ads/AdOverlay.h"

#include "platform/ads/Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

constexpr Color kBackdrop = Color::Hex(0x231f33, 0.94f);
constexpr Color kCard = Color::Hex(0xfff7ec);
constexpr Color kInk = Color::Hex(0x3b3350);
constexpr Color kButton = Color::Hex(0x6c5ce7);

GameObject* MakeUi(Scene& scene, const char* name, GameObject* parent, Vec2 size,
                   Vec2 position = {}) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return o;
}

Text* AddText(GameObject* o, std::string text, float size, bool bold, Color color) {
  auto* t = o->AddComponent<Text>();
  t->SetText(std::move(text));
  t->SetFontSize(size);
  t->SetBold(bold);
  t->SetColor(color);
  return t;
}

// With 3 seconds left this gives "Reward in 3"; zero and below give "Reward earned", the same
// bound at which Countdown shows the close button.
std::string CountdownLine(int secondsLeft) {
  return secondsLeft > 0 ? "Reward in " + std::to_string(secondsLeft) : "Reward earned";
}

}  // namespace

AdOverlay* AdOverlay::Create(Scene& scene) {
  Scene::BuildScope build(scene);
  GameObject* root = scene.CreateObject("AdOverlay");
  auto* overlay = root->AddComponent<AdOverlay>();

  GameObject* canvas = scene.CreateObject("AdCanvas", root);
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->SetSortOrder(kSortOrder);

  GameObject* backdrop = MakeUi(scene, "Backdrop", canvas, {});
  auto* backdropRect = backdrop->GetComponent<RectTransform>();
  // Anchors on the parent's opposite corners with zero offsets stretch the backdrop over the whole
  // canvas, whatever size MakeUi gave it.
  backdropRect->SetAnchors({0, 0}, {1, 1});
  backdropRect->SetOffsets({0, 0}, {0, 0});
  backdrop->AddComponent<Image>()->SetColor(kBackdrop);

  GameObject* card = MakeUi(scene, "Card", canvas, {880, 1120});
  card->AddComponent<Image>()->SetColor(kCard);
  AddText(MakeUi(scene, "Badge", card, {200, 70}, {0, 460}), "AD", 40, true, kButton);
  AddText(MakeUi(scene, "Title", card, {840, 160}, {0, 330}), "Sample advertisement", 62, true,
          kInk);
  AddText(MakeUi(scene, "Body", card, {720, 300}, {0, 80}),
          "No real advertisement plays here. Stay until the countdown ends to earn the reward.", 42,
          false, kInk);
  Text* countdown =
      AddText(MakeUi(scene, "Countdown", card, {600, 100}, {0, -210}), "", 56, true, kInk);

  GameObject* close = MakeUi(scene, "CloseButton", card, {400, 150}, {0, -400});
  close->AddComponent<Image>()->SetColor(kButton);
  auto* button = close->AddComponent<Button>();
  Scene* owner = &scene;
  // Ads is looked up at the click, not captured, so a click with no Ads in the scene does nothing.
  button->OnClick.Add([owner] {
    if (Ads* ads = owner->Find<Ads>()) ads->Close();
  });
  AddText(MakeUi(scene, "Label", close, {400, 150}), "Close", 52, true, Color::White());

  overlay->canvas_ = canvas;
  overlay->closeButton_ = close;
  overlay->countdown_ = countdown;
  // The button has its own switch, apart from the canvas, so that revealing the canvas does not
  // reveal it too.
  close->SetActive(false);
  canvas->SetActive(false);
  return overlay;
}

void AdOverlay::OnCreated() {
  // The SDK is handed a plain pointer to this component, so OnDestroyed has to take it back.
  GetScene().Get<Ads>().Sdk().SetPresenter(this);
}

void AdOverlay::OnDestroyed() {
  // At scene teardown the facilities outlive the components, so the SDK is still there.
  if (Ads* ads = GetScene().Find<Ads>()) ads->Sdk().SetPresenter(nullptr);
}

void AdOverlay::ShowAd(const std::string& /*unitId*/, double /*length*/) {
  // An earlier ad that counted down to zero left the button active; it is hidden before the canvas
  // appears.
  if (GameObject* close = closeButton_.Get()) close->SetActive(false);
  if (GameObject* canvas = canvas_.Get()) canvas->SetActive(true);
}

void AdOverlay::Countdown(int secondsLeft) {
  if (Text* t = countdown_.Get()) t->SetText(CountdownLine(secondsLeft));
  if (GameObject* close = closeButton_.Get()) close->SetActive(secondsLeft <= 0);
}

void AdOverlay::HideAd() {
  if (GameObject* canvas = canvas_.Get()) canvas->SetActive(false);
}

bool AdOverlay::IsShown() const {
  GameObject* canvas = canvas_.Get();
  return canvas && canvas->ActiveInHierarchy();
}

bool AdOverlay::IsCloseButtonShown() const {
  GameObject* close = closeButton_.Get();
  // HideAd leaves the button's own flag on, so the whole hierarchy is asked: under a hidden canvas
  // the button counts as not shown.
  return close && close->ActiveInHierarchy();
}

std::string AdOverlay::CountdownText() const {
  Text* t = countdown_.Get();
  return t ? t->GetText() : std::string();
}

}  // namespace engine
