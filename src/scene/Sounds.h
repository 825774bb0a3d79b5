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

// Synthesises every sound on the calling thread. The recipes are fixed and use no clock or
// unseeded randomness: every call gives the same samples.
GameSoundBank MakeSoundBank();

// The process's bank, made once (the samples are immutable and shared). StartSoundBank
// begins making it on a worker thread at a low priority and returns at once; SoundBank
// waits until it is made (and starts it, if nothing has). The browser build has one
// thread: there StartSoundBank does nothing and the first SoundBank makes the bank.
void StartSoundBank();
const GameSoundBank& SoundBank();

class AudioManager;
// Hands the bank's clips to the audio manager and the music to its music source (waiting
// for the bank if it is not made yet).
void InstallSounds(AudioManager& audio);

}  // namespace toyswap
