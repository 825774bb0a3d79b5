/*
 * Registers a source with the scene's mixer on first need, then forwards volume, pitch, shots and
 * music under the id it was given. The component keeps its own copy of the settings, so they
 * survive without a registration. Calls that need a mixer entry create one through Attached; those
 * that only affect an existing entry use AttachedSystem, which never registers.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

AudioSystem* AudioSource::Attached() {
  if (IsDestroyed() || !Object()) return nullptr;
  AudioSystem& system = GetScene().Get<AudioSystem>();
  // An id is valid only in the mixer that issued it, so a different serial means registering
  // again, with the current volume and pitch.
  if (system.Serial() != systemSerial_) {
    sourceId_ = system.GetMixer().AddSource(volume_, pitch_);
    systemSerial_ = system.Serial();
  }
  return &system;
}

AudioSystem* AudioSource::AttachedSystem() const {
  if (!Object()) return nullptr;
  AudioSystem* system = GetScene().Find<AudioSystem>();
  return system && system->Serial() == systemSerial_ ? system : nullptr;
}

void AudioSource::SetVolume(float volume) {
  // Written so that NaN fails the comparison and becomes 0; 1.5 becomes 1 and -0.2 becomes 0.
  volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
  if (AudioSystem* system = Attached()) system->GetMixer().SetVolume(sourceId_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  if (AudioSystem* system = Attached()) system->GetMixer().SetPitch(sourceId_, pitch_);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float gain) {
  if (AudioSystem* system = Attached()) system->PlayOneShot(sourceId_, clip, pitch_, volume_, gain);
}

void AudioSource::SetClip(const AudioClip& clip) {
  clip_ = clip;
  if (AudioSystem* system = AttachedSystem()) system->GetMixer().StopMusic(sourceId_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (AudioSystem* system = AttachedSystem()) system->GetMixer().SetMusicLoop(sourceId_, loop_);
}

void AudioSource::Play() {
  if (AudioSystem* system = Attached()) system->GetMixer().PlayMusic(sourceId_, clip_, loop_);
}

void AudioSource::Stop() {
  if (AudioSystem* system = AttachedSystem()) system->GetMixer().StopMusic(sourceId_);
}

bool AudioSource::IsPlaying() const {
  const AudioSystem* system = AttachedSystem();
  return system && system->GetMixer().IsMusicPlaying(sourceId_);
}

void AudioSource::OnDestroyed() {
  if (AudioSystem* system = AttachedSystem()) system->GetMixer().RemoveSource(sourceId_);
  // Back to the initial value, so the removed id is not taken for a live registration.
  systemSerial_ = 0;
}

}  // namespace engine
