/*
 * Keeps one volume per channel in the key-value store and mirrors it onto the audio source and the
 * switch icon. Creation seeds missing volumes, then applies the stored ones. Effects first give
 * the pending loader a chance to supply clips, then play on the one shared effects source, so the
 * pitch set by one request carries over to the next unless it is set again.
 */
#include "game/fx/AudioManager.h"

#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"

namespace toyswap {
namespace {
constexpr const char* kMusicKey = "Music";
constexpr const char* kEffectsKey = "Effects";
constexpr float kMusicOn = 0.1f;
constexpr float kEffectsOn = 1.0f;
}  // namespace

void AudioManager::OnCreated() {
  // A duplicate destroys its object but still sets itself up, unregistered.
  if (!instance.TryRegister(this)) GetScene().Destroy(Object());
  Mysource = Object()->GetComponent<engine::AudioSource>();
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  if (!store) return;
  // Defaults go in only where the key is absent, so a stored 0 (muted) survives the next start.
  if (!store->HasKey(kMusicKey)) store->SetFloat(kMusicKey, kMusicOn);
  if (!store->HasKey(kEffectsKey)) store->SetFloat(kEffectsKey, kEffectsOn);
  store->Flush();
  engine::AudioSource* music = Music.Get();
  engine::AudioSource* effects = Mysource.Get();
  if (music) music->SetVolume(store->GetFloat(kMusicKey));
  if (effects) effects->SetVolume(store->GetFloat(kEffectsKey));
  if (engine::Image* icon = MusicImage.Get()) {
    // The icon follows the source's volume; with no source it shows the "on" sprite.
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
  // The loader is taken out before it runs, so a nested EnsureSounds finds nothing to run. After a
  // success the member stays empty and later calls return at once.
  std::function<bool()> load = std::exchange(LoadSounds, nullptr);
  if (!load()) LoadSounds = std::move(load);  // not made yet: asked again next time
}

// Exact, case-sensitive match; the first of two equal names wins. The pointer leads into
// GameSounds, so it holds only until that vector changes.
const engine::AudioClip* AudioManager::Getsound(const std::string& sound) const {
  for (const engine::AudioClip& clip : GameSounds) {
    if (clip.Name() == sound) return &clip;
  }
  return nullptr;
}

void AudioManager::Shot(const std::string& Sound) {
  EnsureSounds();
  // Looked up after EnsureSounds, because the load may fill or reallocate GameSounds.
  const engine::AudioClip* clip = Getsound(Sound);
  engine::AudioSource* effects = Mysource.Get();
  if (!effects) return;
  // PopShot leaves a random pitch between 0.8 and 1.2 on this source; without the reset the next
  // named effect would inherit it.
  effects->SetPitch(1.0f);
  if (clip) effects->PlayOneShot(*clip);
}

void AudioManager::PopShot() {
  EnsureSounds();
  engine::AudioSource* effects = Mysource.Get();
  if (!effects) return;
  effects->SetPitch(GetScene().Rng().Range(0.8f, 1.2f));
  effects->PlayOneShot(PopSound);
}

void AudioManager::MuteUnmuteMusic() {
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  engine::AudioSource* music = Music.Get();
  if (!store || !music) return;
  // The live volume is the switch state: anything above 0 counts as on. Unmuting restores the
  // fixed 0.1, not the level held before.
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
