#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace toyswap {

// The rating prompt: a panel of stars over a dimmed background. A rating of 4 or more
// stars records the answer ("SpecialRate" = 1), sends the player to the store's rating page
// and closes the prompt for good; where the platform has no store for the link (a page in
// a browser), the panel thanks the player instead, opens nothing, and closes for good a
// moment later. A lower rating turns the panel into a feedback form, whose send button
// records the answer and closes the prompt for good, and whose close button only hides
// the prompt, recording nothing, so that the player may still rate later in the run.
// Closing for good destroys the prompt's own object at the end of its 0.4 s closing.
//
// The prompt shows itself each time its object becomes active; what activates it is scene
// data (the main menu's rate button). Its controls are bound to the public operations in
// the scene; no game code calls them. The prompt owns its one current sequence and kills
// it, without completing it, before it builds the next. Once it is on its way out for
// good it takes no further answers, so a second tap during the closing neither opens the
// store twice nor keeps the prompt alive.
class RateUsPopUp : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ThePopUp;  // the rating panel
  engine::Ref<engine::GameObject> Feedback;  // the feedback form
  engine::Ref<engine::Image> Background;     // the dimming background behind the prompt
  std::string RatingLink;                    // the store's rating page, from the settings
  engine::Ref<engine::Text> Question;        // the panel's question, which the thanks replace

  static constexpr const char* kThanks = "Thank you for your stars!";
  static constexpr float kThanksSeconds = 1.2f;

  // Opening animation: background to half dim, panel scaled in, both over 0.4 s.
  void ShowPopUp();
  // Closing animation over 0.4 s; then `temp` true destroys the prompt's object, false
  // only hides the panel and the background.
  void HidePopUp(bool temp);
  // The player's rating: below 4 opens the feedback form and stores nothing.
  void RateUSWith(int stars);
  // Opens the store's rating page and closes the prompt for good.
  void RateUS();
  // Opens (true) or closes (false) the feedback form; closed, the prompt is hidden and may
  // be shown again.
  void OpenCloseGiveUsFeedback(bool open);
  // Records the answer and closes the feedback form and the prompt for good.
  void SendFeedback();

  bool IsLeaving() const { return leaving_; }

 protected:
  void OnActivated() override;

 private:
  void ActivateElement(bool state);
  void DestroyTempPopUP();
  engine::Sequence& NewSequence();
  void RecordAnswer();
  void CloseFeedback(bool forGood);

  engine::Sequence sequence_;
  bool leaving_ = false;  // closing for good: the prompt's object is about to go
};

}  // namespace toyswap
