/*
 * Plays the lose card's entrance each time its object becomes active, and answers its button. The
 * entrance first puts the dim and the pieces at zero, then scales the pieces up in three steps of
 * 0.1, 0.2 and 0.2 s, 0.5 s in all. The button's handler deactivates the object, so the next
 * showing runs the entrance anew.
 */
#include "game/panels/LosePanel.h"

#include "game/flow/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/TouchShield.h"
#include "game/panels/WinPanel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace toyswap {

void LosePanel::OnActivated() {
  if (AudioManager* audio = AudioManager::Instance()) audio->Shot("Lost");
  LoseSequence.Kill();
  if (engine::Image* bg = Background.Get()) engine::TweenFade(bg, 0.0f, 0.0f);
  // An earlier showing left these pieces at full size; without the zero here the tweens below
  // would have nothing to grow from.
  for (const auto* piece : {&LoseBtn, &TitleObject, &EmojiObject, &PopItButton, &Card, &Message}) {
    if (engine::GameObject* o = piece->Get()) o->SetLocalScale({0.0f, 0.0f, 0.0f});
  }
  // Beside the show, not in it; it starts from the 0 written just before it.
  if (engine::Image* bg = Background.Get()) engine::TweenFade(bg, kDimAlpha, 0.4f);

  const engine::Vec3 shown{1.0f, 1.0f, 1.0f};
  LoseSequence = engine::Sequence::Create(GetScene());
  LoseSequence.BindTo(this)
      .Append(engine::TweenScale(TitleObject.Get(), shown, 0.1f))
      .Join(engine::TweenScale(Card.Get(), shown, 0.1f))
      .Join(engine::TweenScale(Message.Get(), shown, 0.1f))
      .Append(engine::TweenScale(EmojiObject.Get(), shown, 0.2f))
      .Join(engine::TweenScale(PopItButton.Get(), shown, 0.2f))
      .Append(engine::TweenScale(LoseBtn.Get(), shown, 0.2f))
      .Play();
}

// Hiding comes last, after the reset's listeners have run and the touches are shielded.
void LosePanel::Lose() {
  if (GameManager* game = GameManager::Instance()) game->OnResetGame.Invoke();
  ShieldTouches();  // a double tap's second touch would land on the table under the button
  Object()->SetActive(false);
}

}  // namespace toyswap
