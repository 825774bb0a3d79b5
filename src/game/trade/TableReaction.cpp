/*
 * Turns each table moment into one sound clip, adding a buzz for a drop and a timed face for a
 * refusal.
 */
#include "game/trade/TableReaction.h"

#include "game/fx/AudioManager.h"
#include "game/fx/SoundNames.h"
#include "game/trade/RobotFace.h"

namespace toyswap::TableReaction {
namespace {
void Play(const char* clip) {
  // With no audio manager the clip is skipped and the caller carries on.
  if (AudioManager* audio = AudioManager::Instance()) audio->Shot(clip);
}
}  // namespace

void Dropped() {
  Play(sound::kDrop);
  if (AudioManager* audio = AudioManager::Instance()) audio->Buzz();
}

void Landed() {
  Play(sound::kLand);
}

void Swapped() {
  Play(sound::kSwap);
}

void Refused() {
  RobotFace::Show(RobotFace::Face::Refusing, kRefusingSeconds);
  Play(sound::kRefuse);
}

}  // namespace toyswap::TableReaction
