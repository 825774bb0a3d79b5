#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"

#include "platform/audio/AudioClip.h"

namespace engine {
class AudioSource;
class Image;
class Sprite;
}  // namespace engine

namespace toyswap {

// Plays every sound of the game: the music on its own source, every effect as an
// overlapping one-shot on the effects source (the audio source on this object). Two
// switches mute and unmute music and effects; their volumes persist as "Music" and
// "Effects". A scene singleton; a duplicate destroys its own object.
class AudioManager : public engine::Component {
 public:
  static inline engine::SingletonSlot<AudioManager> instance;
  static AudioManager* Instance() { return instance.Get(); }

  engine::Ref<engine::Image> MusicImage, SoundImage;
  std::shared_ptr<const engine::Sprite> SoundOn, SoundOff, MusicOn, MusicOff;
  engine::Ref<engine::AudioSource> Music;
  engine::AudioClip PopSound;
  std::vector<engine::AudioClip> GameSounds;
  // Fills in the clips above when they are made after the scene (the game's are made on a
  // worker while the first frame is drawn, or a share a frame where there is no thread for
  // one), and says whether it did: run before an effect plays or when EnsureSounds asks,
  // until it has. An effect asked for before then is not heard (where a worker makes the
  // sounds and the frames step game time, LoadSounds waits for it instead, so every effect
  // is).
  std::function<bool()> LoadSounds;

  void EnsureSounds();

  void Shot(const std::string& Sound);
  void PopShot();
  void MuteUnmuteMusic();
  void MuteUnmuteEffects();

  engine::AudioSource* EffectsSource() const;

 protected:
  void OnCreated() override;

 private:
  const engine::AudioClip* Getsound(const std::string& sound) const;

  engine::Ref<engine::AudioSource> Mysource;
};

}  // namespace toyswap
