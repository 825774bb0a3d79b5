/*
 * Loads the stored music and effects volumes into two audio sources at creation, then plays
 * effects through one of them and lets two switches mute either source. A volume of zero is the
 * muted state: the icons, the switches and the buzz all read it from the source. Shot and PopShot
 * first give the pending loader a chance to supply the clips, then set the pitch of the shared
 * effects source before playing. Pops also pass through PopGain, which scales each one by what the
 * pops still sounding leave over.
 */
#include "game/fx/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/Haptics.h"
#include "platform/ui/Image.h"

namespace toyswap {
namespace {
constexpr const char* kMusicKey = "Music";
constexpr const char* kEffectsKey = "Effects";
// Both the first-run default and the level that unmuting returns to.
constexpr float kMusicOn = 0.1f;
constexpr float kEffectsOn = 1.0f;
// Pops share the budget in blocks of this many samples; a pop left less gain than this is
// not voiced.
constexpr std::size_t kPopBlock = 64;
constexpr float kQuietestPop = 0.15f;

float PeakOf(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.Samples())
    peak = std::max(peak, std::abs(s));
  return peak;
}
}  // namespace

void AudioManager::OnCreated() {
  // A duplicate destroys its object but still sets itself up, unregistered.
  if (!instance.TryRegister(this)) GetScene().Destroy(Object());
  Mysource = Object()->GetComponent<engine::AudioSource>();
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  if (!store) return;
  // Defaults are written only where the key is missing, so a stored 0 keeps the player's mute
  // across launches.
  if (!store->HasKey(kMusicKey)) store->SetFloat(kMusicKey, kMusicOn);
  if (!store->HasKey(kEffectsKey)) store->SetFloat(kEffectsKey, kEffectsOn);
  store->Flush();
  engine::AudioSource* music = Music.Get();
  engine::AudioSource* effects = Mysource.Get();
  if (music) music->SetVolume(store->GetFloat(kMusicKey));
  if (effects) effects->SetVolume(store->GetFloat(kEffectsKey));
  if (engine::Image* icon = MusicImage.Get()) {
    icon->SetSprite(music && music->Volume() == 0.0f ? MusicOff : MusicOn);
  }
  if (engine::Image* icon = SoundImage.Get()) {
    icon->SetSprite(effects && effects->Volume() == 0.0f ? SoundOff : SoundOn);
  }
}

engine::AudioSource* AudioManager::EffectsSource() const {
  return Mysource.Get();
}

void AudioManager::EnsureSounds() {
  if (!LoadSounds) return;
  // The loader is taken out of the member before it runs, so a call to EnsureSounds from inside it
  // returns at once instead of recursing.
  std::function<bool()> load = std::exchange(LoadSounds, nullptr);
  if (!load()) LoadSounds = std::move(load);  // not made yet: asked again next time
}

const engine::AudioClip* AudioManager::Getsound(const std::string& sound) const {
  for (const engine::AudioClip& clip : GameSounds) {
    if (clip.Name() == sound) return &clip;
  }
  return nullptr;
}

void AudioManager::Shot(const std::string& Sound) {
  EnsureSounds();
  const engine::AudioClip* clip = Getsound(Sound);
  engine::AudioSource* effects = Mysource.Get();
  if (!effects) return;
  // PopShot leaves its random pitch on this same source, so a named sound has to set it back.
  effects->SetPitch(1.0f);
  if (clip) effects->PlayOneShot(*clip);
}

float AudioManager::PopGain(double now, float pitch) {
  const engine::AudioClip* win = Getsound("Win");
  if (PopSound.Empty() || !win) return 1.0f;
  if (popTailOf_ != PopSound.Buffer().get() || popBudgetOf_ != win->Buffer().get()) {
    popTailOf_ = PopSound.Buffer().get();
    popBudgetOf_ = win->Buffer().get();
    const auto samples = PopSound.Samples();
    const float peak = PeakOf(PopSound);
    // The budget is counted in pop peaks: a Win peak of 0.8 over a pop peak of 0.5 gives 1.6, so
    // of three pops at the same instant the first gets gain 1, the second about 0.6 and the third
    // 0.
    popBudget_ = peak > 0.0f ? PeakOf(*win) / peak : 0.0f;
    popTail_.assign((samples.size() + kPopBlock - 1) / kPopBlock, 0.0f);
    float loudest = 0.0f;
    // Walking backwards, the last write to a block comes from its first sample, so the entry
    // covers that whole block and all after it. The values therefore never rise along the clip.
    for (std::size_t i = samples.size(); i-- > 0;) {
      loudest = std::max(loudest, std::abs(samples[i]));
      popTail_[i / kPopBlock] = peak > 0.0f ? loudest / peak : 0.0f;
    }
    popVoices_.clear();
  }
  if (!(popBudget_ > 0.0f)) return 1.0f;
  // What the pops still sounding may yet reach: none grows louder than it is now.
  float sounding = 0.0f;
  const double rate = PopSound.SampleRate();
  std::erase_if(popVoices_, [&](const PopVoice& v) {
    // Position in the clip in samples: 0.1 s at pitch 1.2 and 44100 Hz is sample 5292, in block
    // 82. A voice past the last block has ended and is dropped.
    const double at = (now - v.start) * v.pitch * rate;
    const auto block = static_cast<std::size_t>(std::max(0.0, at)) / kPopBlock;
    if (block >= popTail_.size()) return true;
    sounding += v.gain * popTail_[block];
    return false;
  });
  float gain = std::min(1.0f, popBudget_ - sounding);
  // A refused pop is not recorded, so it takes nothing from the pops after it.
  if (gain < kQuietestPop) return 0.0f;
  popVoices_.push_back({now, pitch, gain});
  return gain;
}

void AudioManager::PopShot() {
  EnsureSounds();
  engine::AudioSource* effects = Mysource.Get();
  if (!effects) return;
  const float pitch = GetScene().Rng().Range(0.8f, 1.2f);
  effects->SetPitch(pitch);
  effects->PlayOneShot(PopSound, PopGain(GetScene().Time(), pitch));
}

void AudioManager::Buzz(int milliseconds) {
  const engine::AudioSource* effects = Mysource.Get();
  if (effects && effects->Volume() > 0.0f) engine::Vibrate(milliseconds);
}

void AudioManager::MuteUnmuteMusic() {
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  engine::AudioSource* music = Music.Get();
  if (!store || !music) return;
  if (music->Volume() > 0.0f) {
    store->SetFloat(kMusicKey, 0.0f);
    store->Flush();
    music->SetVolume(0.0f);
    if (engine::Image* icon = MusicImage.Get()) icon->SetSprite(MusicOff);
  } else {
    store->SetFloat(kMusicKey, kMusicOn);
    music->SetVolume(kMusicOn);
    store->Flush();
    if (engine::Image* icon = MusicImage.Get()) icon->SetSprite(MusicOn);
  }
}

void AudioManager::MuteUnmuteEffects() {
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  engine::AudioSource* effects = Mysource.Get();
  if (!store || !effects) return;
  if (effects->Volume() > 0.0f) {
    store->SetFloat(kEffectsKey, 0.0f);
    store->Flush();
    effects->SetVolume(0.0f);
    if (engine::Image* icon = SoundImage.Get()) icon->SetSprite(SoundOff);
  } else {
    store->SetFloat(kEffectsKey, kEffectsOn);
    store->Flush();
    effects->SetVolume(store->GetFloat(kEffectsKey));  // what the store and the icon say
    if (engine::Image* icon = SoundImage.Get()) icon->SetSprite(SoundOn);
  }
}

}  // namespace toyswap
