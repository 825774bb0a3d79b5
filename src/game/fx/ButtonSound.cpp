/*
 * Hooks a static handler to the button's press event, so the listener captures no component;
 * without a button or audio manager nothing happens.
 */
#include "game/fx/ButtonSound.h"

#include "game/fx/AudioManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace toyswap {

void ButtonSound::OnStart() {
  if (engine::Button* button = Object()->GetComponent<engine::Button>()) {
    button->OnPress.Add(&ButtonSound::Playsound);
  }
}

void ButtonSound::Playsound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->Shot("Click");
}

}  // namespace toyswap
