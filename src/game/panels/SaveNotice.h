#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace toyswap {

// Tells the player that their progress cannot be saved right now: the first frame the
// store says its saves fail, `Notice` grows in, stays a few seconds and shrinks away, then
// hides itself (once per run, so that a storage that comes and goes does not nag). All the
// while the saves fail, `Mark` stays up, a small button that shows the notice again, and
// the store is asked to try again every `RetryEvery` seconds (a store that retries by
// itself answers at once); once saving works the mark goes.
//
// When the store could not read the saved data at all (the page's storage throws), the
// game runs on an empty store that writes nothing, so the data stays as it was: the
// `Unreadable` card says so at the start, in place of a game that looks new, and the
// notice says it in the same words. It lives on an object that stays active; the notice,
// the mark and the card start hidden.
class SaveNotice : public engine::Component {
 public:
  static constexpr const char* kText = "Your progress cannot be saved right now";
  static constexpr const char* kUnreadableText =
      "Your saved toys can't be read right now; they are kept safe";

  engine::Ref<engine::GameObject> Notice;
  engine::Ref<engine::Text> Message;  // the notice's words
  engine::Ref<engine::GameObject> Mark;
  engine::Ref<engine::GameObject> Unreadable;
  float RetryEvery = 2.0f;
  float ShowFor = 3.0f;

  bool Shown() const { return shown_; }
  // The mark's button: the notice once more.
  void ShowAgain();
  // The card's button: on into the game, which saves nothing this run.
  void CloseUnreadable();

 protected:
  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  void Show();

  bool shown_ = false;
  float sinceRetry_ = 0.0f;
  engine::Sequence sequence_;
};

}  // namespace toyswap
