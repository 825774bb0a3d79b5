#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

// Building blocks for the game's sounds, which are made in code from short recipes rather
// than read from sound files. Every helper is deterministic (noise takes a seed), so a
// recipe gives the same samples on every run and machine.
namespace engine::synth {

constexpr int kRate = AudioClip::kDefaultSampleRate;

enum class Wave { Sine, Square, Triangle, Saw };

// Attack rises from 0 to 1, decay falls to the sustain level, and the release brings the
// sound to 0 at its very end (it lies inside the sound's length). Times in seconds.
struct Envelope {
  float Attack = 0.005f;
  float Decay = 0.05f;
  float Sustain = 0.7f;
  float Release = 0.05f;
};

struct ToneRecipe {
  float Frequency = 440.0f;
  // The pitch glides (evenly in musical steps) to this by the end; 0 keeps Frequency.
  float EndFrequency = 0.0f;
  float Seconds = 0.2f;
  Wave Shape = Wave::Sine;
  float Gain = 0.5f;
  Envelope Env{};
};

struct NoiseRecipe {
  float Seconds = 0.1f;
  float Gain = 0.5f;
  Envelope Env{};
  // 0 is white noise; towards 1 it is ever darker (a one-pole low-pass).
  float Smoothing = 0.0f;
  std::uint64_t Seed = 1;
};

// One note of a sequence; a Frequency of 0 is a rest.
struct Note {
  float Frequency = 440.0f;
  float Seconds = 0.1f;
  float Gain = 1.0f;
};

// The frequency of a note counted in semitones from A4 (440 Hz): 3 is C5, -9 is C4.
float NoteFrequency(int semitonesFromA4);

std::vector<float> Tone(const ToneRecipe& recipe, int sampleRate = kRate);
std::vector<float> Noise(const NoiseRecipe& recipe, int sampleRate = kRate);
// Notes one after another, each played with the voice's shape, envelope and gain (times
// the note's own gain) and lasting the note's time.
std::vector<float> Sequence(std::span<const Note> notes, const ToneRecipe& voice,
                            int sampleRate = kRate);

// Short linear fades at the start and the end (against clicks).
void FadeIn(std::vector<float>& samples, float seconds, int sampleRate = kRate);
void FadeOut(std::vector<float>& samples, float seconds, int sampleRate = kRate);
// Adds `part`, scaled by `gain`, into `mix` from `atSeconds` on; `mix` grows to hold it.
void MixInto(std::vector<float>& mix, std::span<const float> part, float atSeconds,
             float gain = 1.0f, int sampleRate = kRate);
// Scales so that the loudest sample has the magnitude `peak` (silence stays silence).
void Normalize(std::vector<float>& samples, float peak = 0.9f);

}  // namespace engine::synth
