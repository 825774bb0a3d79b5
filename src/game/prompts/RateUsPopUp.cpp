/*
 * Runs the rating prompt as a chain of tween sequences, one at a time, all built through
 * NewSequence. Each public operation first checks leaving_, which is set as soon as a closing for
 * good begins, and the completion callback of that closing destroys the object. A closing that is
 * not for good ends by deactivating the pieces, which ShowPopUp activates again.
 */
#include "game/prompts/RateUsPopUp.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/OpenAddress.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace toyswap {
namespace {

constexpr const char* kAnsweredKey = "SpecialRate";
constexpr float kSeconds = 0.4f;
constexpr float kDimmed = 0.5f;
constexpr engine::Vec3 kShown{1.0f, 1.0f, 1.0f};
constexpr engine::Vec3 kHidden{0.0f, 0.0f, 0.0f};

// A missing piece of the prompt is left out of its sequence rather than placed empty.
void Then(engine::Sequence& seq, engine::Tween tween) {
  if (!tween.IsEmpty()) seq.Append(tween);
}
// Joined tweens run beside the last appended one, so the order of Then and With calls sets the
// timing.
void With(engine::Sequence& seq, engine::Tween tween) {
  if (!tween.IsEmpty()) seq.Join(tween);
}

}  // namespace

void RateUsPopUp::OnActivated() {
  ShowPopUp();
}

engine::Sequence& RateUsPopUp::NewSequence() {
  // The killed sequence's completion callback does not run, so showing the prompt during a
  // temporary hide also cancels the deactivation that hide had pending.
  sequence_.Kill();
  sequence_ = engine::Sequence::Create(GetScene());
  sequence_.BindTo(engine::Ref<engine::SceneEntity>(this));
  // This is the member itself, so a reference kept from an earlier call refers to the newest
  // sequence.
  return sequence_;
}

void RateUsPopUp::ShowPopUp() {
  if (leaving_) return;
  const engine::Ref<RateUsPopUp> self(this);
  engine::Sequence& seq = NewSequence();
  seq.AppendCallback([self] {
    if (RateUsPopUp* p = self.Get()) p->ActivateElement(true);
  });
  // The two zero-length tweens set the starting state, clear background and panel at scale 0, so
  // the opening looks the same whatever an interrupted animation left behind.
  Then(seq, engine::TweenFade(Background.Get(), 0.0f, 0.0f));
  Then(seq, engine::TweenScale(ThePopUp.Get(), kHidden, 0.0f));
  Then(seq, engine::TweenFade(Background.Get(), kDimmed, kSeconds));
  With(seq, engine::TweenScale(ThePopUp.Get(), kShown, kSeconds));
  seq.Play();
}

void RateUsPopUp::HidePopUp(bool temp) {
  if (leaving_) return;
  // Set before the animation starts, so that taps during the closing are already refused.
  leaving_ = temp;
  const engine::Ref<RateUsPopUp> self(this);
  engine::Sequence& seq = NewSequence();
  Then(seq, engine::TweenFade(Background.Get(), 0.0f, kSeconds));
  With(seq, engine::TweenScale(ThePopUp.Get(), kHidden, kSeconds));
  seq.OnComplete([self, temp] {
    // The callback holds a Ref and looks the prompt up again, as the object may be gone by the
    // time the sequence completes.
    RateUsPopUp* p = self.Get();
    if (!p) return;
    if (temp) {
      p->DestroyTempPopUP();
    } else {
      p->ActivateElement(false);
    }
  });
  seq.Play();
}

void RateUsPopUp::RateUSWith(int stars) {
  if (leaving_) return;
  if (stars < 4) {
    OpenCloseGiveUsFeedback(true);
    return;
  }
  // RateUS stores nothing itself, so the answer is recorded here, before the store page opens.
  RecordAnswer();
  RateUS();
}

void RateUsPopUp::RateUS() {
  if (leaving_) return;
  engine::AddressOpener* opener = GetScene().Find<engine::AddressOpener>();
  // Only a store link that the opener cannot open takes this branch. Any other link goes to Open
  // below, and with no opener at all the prompt just closes without the thanks.
  if (opener && engine::AddressPolicy::IsStoreLink(RatingLink) && !opener->OpensStoreLinks()) {
    // Nowhere to send the player: thank them where they are, then close for good.
    if (engine::Text* question = Question.Get()) question->SetText(kThanks);
    leaving_ = true;
    const engine::Ref<RateUsPopUp> self(this);
    engine::Sequence& seq = NewSequence();
    // The thanks stay for 1.2 s and the closing takes 0.4 s more, so the object is destroyed about
    // 1.6 s after the tap.
    seq.AppendInterval(kThanksSeconds);
    Then(seq, engine::TweenFade(Background.Get(), 0.0f, kSeconds));
    With(seq, engine::TweenScale(ThePopUp.Get(), kHidden, kSeconds));
    seq.OnComplete([self] {
      if (RateUsPopUp* p = self.Get()) p->DestroyTempPopUP();
    });
    seq.Play();
    return;
  }
  if (opener) opener->Open(RatingLink);
  // HidePopUp sets leaving_ itself and returns early if it is already set; setting it here first
  // would leave the prompt open.
  HidePopUp(true);
}

void RateUsPopUp::OpenCloseGiveUsFeedback(bool open) {
  if (leaving_) return;
  engine::GameObject* form = Feedback.Get();
  if (open) {
    // Activated before its tween, since an earlier close leaves the form inactive at scale 0.
    if (form) form->SetActive(true);
    engine::Sequence& seq = NewSequence();
    // The form grows from whatever scale it has now; the background stays dimmed.
    Then(seq, engine::TweenScale(ThePopUp.Get(), kHidden, kSeconds));
    With(seq, engine::TweenScale(form, kShown, kSeconds));
    seq.Play();
    return;
  }
  // Closed without sending: hidden, the form back to its waiting state, and the prompt
  // ready to show its stars again.
  CloseFeedback(false);
}

void RateUsPopUp::CloseFeedback(bool forGood) {
  // Assigns the flag outright without checking it, so callers must test leaving_ first; a call
  // with false during a final closing would revive the prompt.
  leaving_ = forGood;
  const engine::Ref<RateUsPopUp> self(this);
  engine::GameObject* form = Feedback.Get();
  engine::Sequence& seq = NewSequence();
  Then(seq, engine::TweenFade(Background.Get(), 0.0f, kSeconds));
  // Only the form is scaled down here, because opening it has already shrunk the panel.
  With(seq, engine::TweenScale(form, kHidden, kSeconds));
  seq.OnComplete([self, forGood] {
    RateUsPopUp* p = self.Get();
    if (!p) return;
    if (forGood) {
      p->DestroyTempPopUP();
      return;
    }
    if (engine::GameObject* f = p->Feedback.Get()) f->SetActive(false);
    p->ActivateElement(false);
  });
  seq.Play();
}

void RateUsPopUp::SendFeedback() {
  if (leaving_) return;
  RecordAnswer();
  CloseFeedback(true);
}

void RateUsPopUp::RecordAnswer() {
  // Without a store the answer is not kept, but the prompt still closes.
  if (engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>()) {
    store->SetInt(kAnsweredKey, 1);
    store->Flush();
  }
}

// Leaves the prompt's own object and the form's active state as they were.
void RateUsPopUp::ActivateElement(bool state) {
  if (engine::GameObject* panel = ThePopUp.Get()) panel->SetActive(state);
  if (engine::Image* dim = Background.Get()) dim->Object()->SetActive(state);
}

void RateUsPopUp::DestroyTempPopUP() {
  GetScene().Destroy(Object());
}

}  // namespace toyswap
