#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// The engine's own mixer: one-shot voices, each resampled by the pitch its source had
// when the shot started and scaled by its source's volume at mix time; one music clip per
// source (looping or not, at the source's current pitch and volume); all summed, mono, at
// one sample rate, and brought into [-1, 1] by a soft limiter: what stays under
// kLimiterKnee passes untouched, louder peaks bend smoothly towards full scale instead of
// being cut flat.
//
// It has two sides. The game's side (the methods above Mix) is called on the main thread;
// each call queues a command. The device's side is Mix, called by one thread at a time
// (the audio device's thread, or the game's own thread in headless runs): it takes the
// queued commands and renders. The two sides share only the queue, under a mutex held for
// one push or one swap, and a few atomics; voices and sources belong to the device's side.
class Mixer {
 public:
  using SourceId = std::uint32_t;
  static constexpr std::size_t kMaxVoices = 64;  // beyond this the oldest voice stops
  static constexpr float kLimiterKnee = 0.8f;

  explicit Mixer(int sampleRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int SampleRate() const { return sampleRate_; }

  // The game's side. Ids are never reused; a call on an unknown id does nothing.
  SourceId AddSource(float volume, float pitch);
  // Stops the source's shots and music.
  void RemoveSource(SourceId id);
  void SetVolume(SourceId id, float volume);
  void SetPitch(SourceId id, float pitch);
  // An empty clip plays nothing. `gain` (0 to 1) scales this shot alone, on top of its
  // source's volume.
  void PlayOneShot(SourceId id, const AudioClip& clip, float pitch, float gain = 1.0f);
  // Starts the clip from its beginning as the source's music, replacing any before.
  void PlayMusic(SourceId id, const AudioClip& clip, bool loop);
  void SetMusicLoop(SourceId id, bool loop);
  void StopMusic(SourceId id);
  // Started and not yet stopped or (without looping) run to its end.
  bool IsMusicPlaying(SourceId id) const;

  // While paused the mixer renders silence and holds every voice and every music where it
  // is, so that resuming carries on from the same sample at the sources' own volumes (the
  // pause never touches them). Commands still arrive and take effect. Any thread.
  void SetPaused(bool paused);
  bool IsPaused() const;

  // The soft limiter, sample by sample: odd, continuous and smooth, the identity up to
  // kLimiterKnee, never beyond full scale.
  static float Limit(float sample);

  // The device's side: renders `frames` mono samples into `out`.
  void Mix(float* out, std::size_t frames);

  // Counts, readable on any thread: frames rendered, and shots that began to sound.
  std::uint64_t FramesMixed() const;
  std::uint64_t ShotsStarted() const;

 private:
  struct Impl;
  int sampleRate_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
