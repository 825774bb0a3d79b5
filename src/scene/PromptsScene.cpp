// The rating prompt over the main menu: the star panel, the feedback form that a low
// rating opens, and the menu's entry that opens the prompt.
#include <array>
#include <string>

#include "game/fx/AutoselectInputfield.h"
#include "game/prompts/RateUsPopUp.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/system/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"
#include "scene/UiBuild.h"

namespace toyswap {
namespace {

using engine::Vec2;
using ui::Place;

constexpr int kStars = 5;
constexpr float kLongButtonSlices = 64.0f;

// A piece of a card, placed by the centre of its row in the card's picture, counted from
// the card's top edge, and by its x from the card's middle.
Place OnCard(float x, float fromTop, Vec2 size) {
  return Place{{0.5f, 1.0f}, {x, -fromTop}, size};
}

// The card of the star panel (ThePopUp): a question, five stars, and two ways to put the
// prompt off for now.
void BuildRatingPanel(SceneContext& ctx, engine::GameObject* canvas,
                      const engine::Ref<RateUsPopUp>& prompt) {
  engine::Scene& s = ctx.scene;
  engine::Image* card = ui::Image(s, canvas, "ThePopUp", ctx.Sprite("prompts/rate_card.svg"),
                                  Place{{0.5f, 0.5f}, {0, 140}, {900, 960}});
  engine::GameObject* c = card->Object();
  ui::Label(s, c, "Title", "Rate us", OnCard(0, 362, {800, 80}), 64.0f)->SetBold(true);
  prompt.Get()->Question =
      ui::Label(s, c, "Question", "Do you like playing toyswap?\nTell us with the stars!",
                OnCard(0, 460, {760, 100}), 40.0f);
  const engine::SpriteHandle lit = ctx.Sprite("prompts/star_on.svg");
  std::array<engine::Ref<engine::Image>, kStars> stars;
  for (int i = 0; i < kStars; ++i) {
    engine::Button* star =
        ui::Button(s, c, "Star" + std::to_string(i + 1), ctx.Sprite("prompts/star_off.svg"),
                   OnCard(static_cast<float>(i - 2) * 156.0f, 585, {144, 144}), {});
    stars[static_cast<std::size_t>(i)] = star->Object()->GetComponent<engine::Image>();
  }
  // Each star rates with its count; the chosen stars light up while the prompt answers.
  for (int i = 0; i < kStars; ++i) {
    const int count = i + 1;
    engine::Button* star =
        stars[static_cast<std::size_t>(i)]->Object()->GetComponent<engine::Button>();
    star->OnClick.Add([stars, count, lit, prompt] {
      RateUsPopUp* p = prompt.Get();
      if (!p || p->IsLeaving()) return;
      for (int k = 0; k < count; ++k) {
        if (engine::Image* chosen = stars[static_cast<std::size_t>(k)].Get())
          chosen->SetSprite(lit);
      }
      p->RateUSWith(count);
    });
  }
  engine::Button* later =
      ui::Button(s, c, "LaterButton", ctx.Sprite("ui/btn_pink.svg"), OnCard(0, 775, {500, 150}),
                 ui::On(prompt, [](RateUsPopUp& p) { p.HidePopUp(false); }), "Not now", 56.0f);
  later->Object()->GetComponent<engine::Image>()->SetSliceBorders(kLongButtonSlices);
  ui::Button(s, c, "RateCloseButton", ctx.Sprite("ui/btn_close.svg"),
             Place{{1.0f, 1.0f}, {-66, -76}, {144, 144}},
             ui::On(prompt, [](RateUsPopUp& p) { p.HidePopUp(false); }));
}

// The feedback form (Feedback): a text field and the send button. It waits hidden at
// scale 0 until a low rating opens it.
void BuildFeedbackForm(SceneContext& ctx, engine::GameObject* canvas,
                       const engine::Ref<RateUsPopUp>& prompt) {
  engine::Scene& s = ctx.scene;
  engine::Image* card = ui::Image(s, canvas, "Feedback", ctx.Sprite("prompts/feedback_card.svg"),
                                  Place{{0.5f, 0.5f}, {0, 140}, {900, 1000}});
  engine::GameObject* c = card->Object();
  c->SetLocalScale({0, 0, 0});
  c->SetActive(false);
  ui::Label(s, c, "Title", "Tell us more", OnCard(0, 380, {800, 90}), 64.0f)->SetBold(true);

  engine::Image* box = ui::Image(s, c, "FeedbackField", ctx.Sprite("prompts/text_field.svg"),
                                 OnCard(0, 560, {760, 300}));
  box->SetSliceBorders(40.0f);
  engine::GameObject* fieldObject = box->Object();
  // What the player types here is never read, stored or sent anywhere: the form is only a
  // way to answer the prompt, and sending it records just that an answer was given.
  auto* field = fieldObject->AddComponent<engine::InputField>();
  field->CharacterLimit = 280;
  engine::Text* typed =
      ui::Label(s, fieldObject, "Text", "", Place{{0.5f, 0.5f}, {0, 0}, {680, 240}}, 46.0f,
                engine::Color::Hex(0x4a2f52), engine::TextAlign::UpperLeft);
  engine::Text* hint = ui::Label(s, fieldObject, "Placeholder", "What could we make better?",
                                 Place{{0.5f, 0.5f}, {0, 0}, {680, 240}}, 46.0f,
                                 engine::Color::Hex(0x4a2f52, 0.45f), engine::TextAlign::UpperLeft);
  field->SetTextComponent(typed);
  field->SetPlaceholder(hint);
  fieldObject->AddComponent<AutoselectInputfield>();

  engine::Button* send = ui::Button(
      s, c, "SendFeedbackButton", ctx.Sprite("prompts/btn_send.svg"), OnCard(0, 835, {480, 160}),
      ui::On(prompt, [](RateUsPopUp& p) { p.SendFeedback(); }), "Send", 60.0f);
  // The label sits right of the paper plane.
  if (engine::GameObject* label = send->Object()->FindChild("Label")) {
    auto* rect = label->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSize({260, 110});
    rect->SetAnchoredPosition({60, 18});
  }
  ui::Button(s, c, "FeedbackCloseButton", ctx.Sprite("ui/btn_close.svg"),
             Place{{1.0f, 1.0f}, {-66, -76}, {144, 144}},
             ui::On(prompt, [](RateUsPopUp& p) { p.OpenCloseGiveUsFeedback(false); }));
}

}  // namespace

void BuildPrompts(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "RateUsCanvas", layers::kPopUps);
  auto* prompt = canvas->AddComponent<RateUsPopUp>();
  prompt->RatingLink = ctx.settings.GetString("store.ratingLink");
  const engine::Ref<RateUsPopUp> ref(prompt);
  // The dim takes every touch, so nothing of the menu can be pressed through the prompt.
  engine::GameObject* dim = ui::Stretch(s, canvas, "Background");
  auto* background = dim->AddComponent<engine::Image>();
  background->SetSprite(ctx.Sprite("ui/dim.svg"));
  background->SetAlpha(0.0f);
  prompt->Background = background;
  BuildRatingPanel(ctx, canvas, ref);
  BuildFeedbackForm(ctx, canvas, ref);
  prompt->ThePopUp = canvas->FindChild("ThePopUp");
  prompt->Feedback = canvas->FindChild("Feedback");
  canvas->SetActive(false);  // the menu's rate button opens it

  // The menu's entry: it opens the prompt, or shows it again after a "not now". Once the
  // prompt has been answered it is gone for this run, and so is its entry.
  engine::GameObject* entry = s.Find("MainMenuCanvas/RateButton");
  if (!entry) return;
  const engine::Ref<engine::GameObject> prompted(canvas);
  const engine::Ref<engine::GameObject> entryRef(entry);
  const engine::SpriteHandle unlit = ctx.Sprite("prompts/star_off.svg");
  entry->GetComponent<engine::Button>()->OnClick.Add([prompted, ref, unlit] {
    engine::GameObject* o = prompted.Get();
    if (!o) return;
    // Back after a feedback form closed unsent: the stars wait unlit again.
    for (int i = 1; i <= kStars; ++i) {
      if (engine::GameObject* star = o->FindChild("ThePopUp/Star" + std::to_string(i)))
        star->GetComponent<engine::Image>()->SetSprite(unlit);
    }
    if (o->ActiveSelf()) {
      if (RateUsPopUp* p = ref.Get()) p->ShowPopUp();
    } else {
      o->SetActive(true);
    }
  });
  const engine::Action hideEntryWhenAnswered = [ref, entryRef] {
    RateUsPopUp* p = ref.Get();
    engine::GameObject* e = entryRef.Get();
    if (p && e && p->IsLeaving()) e->SetActive(false);
  };
  for (const char* answer : {"ThePopUp/Star4", "ThePopUp/Star5", "Feedback/SendFeedbackButton",
                             "Feedback/FeedbackCloseButton"}) {
    if (engine::GameObject* control = canvas->FindChild(answer)) {
      control->GetComponent<engine::Button>()->OnClick.Add(hideEntryWhenAnswered);
    }
  }
}

}  // namespace toyswap
