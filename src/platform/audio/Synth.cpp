/*
 * Computes sounds as plain vectors of mono float samples, with no state kept between calls. Tone
 * and Noise build each sample as gain times envelope times a wave or filtered noise; Sequence
 * renders its notes through Tone and lays them down with MixInto. The fades and Normalize then
 * rework a finished vector in place. Times become sample counts through one rounding helper, so
 * all of a sound's steps need the same sample rate.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Random.h"

namespace engine::synth {
namespace {

std::size_t FramesOf(float seconds, int sampleRate) {
  // Written as a negation so that NaN also gives 0 frames.
  if (!(seconds > 0.0f) || sampleRate <= 0) return 0;
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
}

float EnvelopeAt(const Envelope& e, float t, float length) {
  float level = e.Sustain;
  if (t < e.Attack) {
    level = t / e.Attack;
  } else if (t < e.Attack + e.Decay) {
    level = 1.0f - (1.0f - e.Sustain) * (t - e.Attack) / e.Decay;
  }
  if (e.Release > 0.0f && t > length - e.Release) level *= std::max(0.0f, (length - t) / e.Release);
  return level;
}

// At phase 0 the sine starts from 0, the square from 1, and the triangle and saw from -1, so only
// the sine starts without a jump of its own.
float WaveAt(Wave shape, double phase) {  // phase in cycles, [0, 1)
  switch (shape) {
    case Wave::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Wave::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle:
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
  }
  return 0.0f;
}

}  // namespace

float NoteFrequency(int semitonesFromA4) {
  // Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

std::vector<float> Tone(const ToneRecipe& recipe, int sampleRate) {
  const std::size_t n = FramesOf(recipe.Seconds, sampleRate);
  std::vector<float> out(n);
  // The floor of 1 Hz keeps end / start below from dividing by zero.
  const double start = std::max(1.0f, recipe.Frequency);
  const double end = recipe.EndFrequency > 0.0f ? recipe.EndFrequency : start;
  // An even glide in musical steps: each sample's frequency is the one before times a fixed
  // ratio, from `start` at the first sample to `end` at the last.
  const double ratio =
      n > 1 && end != start ? std::pow(end / start, 1.0 / static_cast<double>(n - 1)) : 1.0;
  // The music is mostly steady sines, hundreds of thousands of samples each: those turn a
  // unit vector by a fixed angle per sample instead of calling sin for every one.
  const bool steadySine = recipe.Shape == Wave::Sine && ratio == 1.0;
  const double turn = 2.0 * std::numbers::pi * start / sampleRate;
  const double turnCos = std::cos(turn), turnSin = std::sin(turn);
  double cosPhase = 1.0, sinPhase = 0.0;
  double frequency = start;
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    float wave = 0.0f;
    if (steadySine) {
      wave = static_cast<float>(sinPhase);
      // Angle addition turns the vector; the new cosine waits in `c` because the sine's line still
      // needs the old one.
      const double c = cosPhase * turnCos - sinPhase * turnSin;
      sinPhase = sinPhase * turnCos + cosPhase * turnSin;
      cosPhase = c;
      if ((i & 1023u) == 1023u) {
        // Rounding would slowly change the vector's length, and so the loudness.
        const double length = std::sqrt(cosPhase * cosPhase + sinPhase * sinPhase);
        cosPhase /= length;
        sinPhase /= length;
      }
    } else {
      wave = WaveAt(recipe.Shape, phase);
      phase += frequency / sampleRate;
      // floor, not a plain minus 1, since a frequency above the sample rate passes more than one
      // cycle per sample.
      if (phase >= 1.0) phase -= std::floor(phase);
      frequency *= ratio;
    }
    const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    out[i] = recipe.Gain * EnvelopeAt(recipe.Env, t, recipe.Seconds) * wave;
  }
  return out;
}

std::vector<float> Noise(const NoiseRecipe& recipe, int sampleRate) {
  const std::size_t n = FramesOf(recipe.Seconds, sampleRate);
  std::vector<float> out(n);
  Random random(recipe.Seed);
  // At exactly 1 the filter would take in no noise and stay at 0.
  const float keep = std::clamp(recipe.Smoothing, 0.0f, 0.999f);
  float held = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float white = random.Range(-1.0f, 1.0f);
    held = keep * held + (1.0f - keep) * white;
    const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    out[i] = recipe.Gain * EnvelopeAt(recipe.Env, t, recipe.Seconds) * held;
  }
  // Measured after the envelope, so the loudest sample lands on Gain: with a Gain of 0.5 and a
  // peak of 0.1, everything is scaled by 5.
  if (keep > 0.0f) {
    // Low-passing takes loudness away; bring the burst back to its gain.
    float peak = 0.0f;
    for (float s : out)
      peak = std::max(peak, std::abs(s));
    if (peak > 0.0f) {
      for (float& s : out)
        s *= recipe.Gain / peak;
    }
  }
  return out;
}

std::vector<float> Sequence(std::span<const Note> notes, const ToneRecipe& voice, int sampleRate) {
  std::vector<float> out;
  double at = 0.0;
  for (const Note& note : notes) {
    if (note.Frequency > 0.0f) {
      ToneRecipe recipe = voice;
      recipe.Frequency = note.Frequency;
      // Otherwise a gliding voice would pull every note towards the same end pitch.
      recipe.EndFrequency = 0.0f;
      recipe.Seconds = note.Seconds;
      recipe.Gain = voice.Gain * note.Gain;
      MixInto(out, Tone(recipe, sampleRate), static_cast<float>(at), 1.0f, sampleRate);
    }
    at += note.Seconds;
  }
  // Keeps a rest at the end as silence; the max stops rounding from cutting the last note's final
  // sample.
  out.resize(std::max(out.size(), FramesOf(static_cast<float>(at), sampleRate)));
  return out;
}

void FadeIn(std::vector<float>& samples, float seconds, int sampleRate) {
  const std::size_t n = std::min(samples.size(), FramesOf(seconds, sampleRate));
  for (std::size_t i = 0; i < n; ++i)
    samples[i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Mirrors FadeIn so that the very last sample is 0: four samples are scaled by 0.75, 0.5, 0.25 and
// 0.
void FadeOut(std::vector<float>& samples, float seconds, int sampleRate) {
  const std::size_t n = std::min(samples.size(), FramesOf(seconds, sampleRate));
  const std::size_t first = samples.size() - n;
  for (std::size_t i = 0; i < n; ++i)
    samples[first + i] *= static_cast<float>(n - 1 - i) / static_cast<float>(n);
}

// `part` must not view `mix`, whose storage may move when it grows. A negative `atSeconds` counts
// as 0.
void MixInto(std::vector<float>& mix, std::span<const float> part, float atSeconds, float gain,
             int sampleRate) {
  const std::size_t offset = FramesOf(atSeconds, sampleRate);
  if (mix.size() < offset + part.size()) mix.resize(offset + part.size(), 0.0f);
  for (std::size_t i = 0; i < part.size(); ++i)
    mix[offset + i] += gain * part[i];
}

void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples)
    loudest = std::max(loudest, std::abs(s));
  // Silence has no peak to divide by.
  if (loudest <= 0.0f) return;
  const float scale = peak / loudest;
  for (float& s : samples)
    s *= scale;
}

}  // namespace engine::synth
