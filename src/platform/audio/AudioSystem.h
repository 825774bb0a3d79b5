#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/Mixer.h"
#include "platform/scene/FrameSystem.h"

namespace engine {

class AudioBackend;
class AudioClip;
class RecordingAudioBackend;

// The scene's sound: it owns the mixer and the backend the mixer plays through. The
// window's program places one with the SDL backend (scene.Emplace<AudioSystem>(scene,
// std::make_unique<SdlAudioBackend>())); anywhere else the first audio source makes one
// with the recording backend (headless runs and tests: nothing sounds, every shot is kept).
// Each frame, at its end, it steps the backend with the frame's game time. Main thread.
class AudioSystem final : public FrameSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Render;
  static constexpr int kSampleRate = 44100;

  explicit AudioSystem(Scene& scene);
  AudioSystem(Scene& scene, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void Step(Scene& scene, float dt) override;

  Mixer& GetMixer() { return mixer_; }
  const Mixer& GetMixer() const { return mixer_; }
  AudioBackend& Backend() { return *backend_; }
  // The recording backend, or null when another one plays.
  RecordingAudioBackend* Recording() const;
  // Tells this system apart from one that replaced it in the scene (sources register anew).
  std::uint64_t Serial() const { return serial_; }

  // Silences everything at once, or brings it back where it was (Mixer::SetPaused); the
  // sources' volumes stay as the game set them.
  void SetPaused(bool paused);
  bool IsPaused() const { return mixer_.IsPaused(); }

  // A source's shot: told to the backend (with the frame it starts in and its volume, the
  // source's times the shot's own gain), then mixed.
  void PlayOneShot(Mixer::SourceId source, const AudioClip& clip, float pitch, float volume,
                   float gain = 1.0f);

 private:
  Scene& scene_;
  Mixer mixer_;  // declared before the backend, which is stopped and freed first
  std::unique_ptr<AudioBackend> backend_;
  std::uint64_t serial_;
};

}  // namespace engine
