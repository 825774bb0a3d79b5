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
//
// Pops come many at once (a fast swipe of two hands pops several bubbles a frame), so they
// share one budget: the pops still sounding, each at its gain and as loud as what is left
// of it, never add up to more than the "Win" clip's peak. A pop that finds part of the
// budget left plays that much quieter; one that finds next to nothing is not voiced (it is
// still told to the backend, at gain 0). Without a "Win" clip the pops are not limited.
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
  // A short buzz of the phone (a pop, a drop, a claim), with the effects switched on only.
  void Buzz(int milliseconds = kBuzzMilliseconds);
  static constexpr int kBuzzMilliseconds = 12;
  void MuteUnmuteMusic();
  void MuteUnmuteEffects();

  engine::AudioSource* EffectsSource() const;

 protected:
  void OnCreated() override;

 private:
  const engine::AudioClip* Getsound(const std::string& sound) const;
  // The gain the next pop may have (0 to 1), at game time `now` and this pitch.
  float PopGain(double now, float pitch);

  engine::Ref<engine::AudioSource> Mysource;
  struct PopVoice {
    double start = 0.0;  // game time
    float pitch = 1.0f;
    float gain = 1.0f;
  };
  std::vector<PopVoice> popVoices_;
  // For each block of the pop's samples, the loudest of the rest of the clip from there on,
  // relative to its peak; remade when the pop clip or the Win clip changes.
  std::vector<float> popTail_;
  const void* popTailOf_ = nullptr;
  const void* popBudgetOf_ = nullptr;
  float popBudget_ = 0.0f;  // 0: not limited
};

}  // namespace toyswap
