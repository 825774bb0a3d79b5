/*
 * Ties the scene's sound to its output: construction starts the backend on the mixer, each step
 * hands it the frame's time, and destruction stops it before either is freed. A shot goes to the
 * backend as a record first, then to the mixer.
 */
#include "platform/audio/AudioSystem.h"

#include <atomic>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Scene.h"

namespace engine {
namespace {

std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

}  // namespace

AudioSystem::AudioSystem(Scene& scene)
    : AudioSystem(scene, std::make_unique<RecordingAudioBackend>()) {}

AudioSystem::AudioSystem(Scene& scene, std::unique_ptr<AudioBackend> backend)
    : scene_(scene),
      mixer_(kSampleRate),
      backend_(backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>()),
      serial_(NextSerial()) {
  backend_->Start(mixer_);
}

AudioSystem::~AudioSystem() {
  backend_->Stop();
}

void AudioSystem::Step(Scene& /*scene*/, float dt) {
  backend_->Step(dt);
}

void AudioSystem::SetPaused(bool paused) {
  mixer_.SetPaused(paused);
  backend_->SetPaused(paused);
}

RecordingAudioBackend* AudioSystem::Recording() const {
  return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void AudioSystem::PlayOneShot(Mixer::SourceId source, const AudioClip& clip, float pitch,
                              float volume, float gain) {
  if (clip.Empty()) return;
  // The record holds the combined volume (0.5 times a gain of 0.5 gives 0.25), while the mixer
  // gets the gain alone because it applies the source's volume itself.
  backend_->OnShot(PlayedShot{clip.Name(), pitch, volume * gain, scene_.FrameCount()});
  mixer_.PlayOneShot(source, clip, pitch, gain);
}

}  // namespace engine
