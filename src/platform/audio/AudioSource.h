#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace engine {

class AudioSystem;

// A component that makes sound through the scene's audio system. It has a volume (0 to 1)
// and a pitch (1 is as recorded; 2 is an octave up and half as long). One-shot sounds
// overlap whatever the source already plays; each keeps the pitch the source had when it
// started and follows the source's volume as it changes. Besides, a source has one clip of
// its own, its music, started by Play and looping when asked.
//
// A source registers with the audio system at its first use and leaves it when it is
// destroyed; its shots and music stop then.
class AudioSource : public Component {
 public:
  float Volume() const { return volume_; }
  // Clamped to [0, 1].
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  // `gain` (0 to 1) scales this shot alone.
  void PlayOneShot(const AudioClip& clip, float gain = 1.0f);

  // The music. Setting a clip stops what played; Play starts it from its beginning.
  void SetClip(const AudioClip& clip);
  const AudioClip& Clip() const { return clip_; }
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  void Play();
  void Stop();
  bool IsPlaying() const;

 protected:
  void OnDestroyed() override;

 private:
  AudioSystem* Attached();
  AudioSystem* AttachedSystem() const;

  AudioClip clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  std::uint64_t systemSerial_ = 0;  // the audio system this source is registered with
  std::uint32_t sourceId_ = 0;
};

}  // namespace engine
