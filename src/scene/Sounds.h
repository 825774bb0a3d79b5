#pragma once

#include "platform/audio/AudioClip.h"

namespace toyswap {

// Every sound of the game, made in code from the recipes in Sounds.cpp (there are no sound
// files). The effects peak at kEffectPeak so that three of them overlapping, over the music
// at its volume, stay below full scale; every clip starts and ends in silence.
struct GameSoundBank {
  static constexpr float kEffectPeak = 0.3f;
  static constexpr float kMusicPeak = 0.8f;

  engine::AudioClip Win;    // "Win": a bright rising jingle
  engine::AudioClip Lost;   // "Lost": a soft falling phrase
  engine::AudioClip Get;    // "Get": a coin chime
  engine::AudioClip Click;  // "Click": a short soft tick
  engine::AudioClip Pop;    // the bubble pop, played at pitches 0.8 to 1.2
  engine::AudioClip Music;  // the calm background tune, made to loop
};

// Made once per process (the recipes are fixed, the samples immutable and shared).
const GameSoundBank& SoundBank();

}  // namespace toyswap
