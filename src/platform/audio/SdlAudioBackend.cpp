#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <string>

#include "platform/audio/Mixer.h"
#include "platform/audio/internal/PageAudio.h"
#include "platform/core/Log.h"

namespace engine {

SdlAudioBackend::~SdlAudioBackend() {
  Stop();
}

void SdlAudioBackend::Start(Mixer& mixer) {
  Stop();
  mixer_ = &mixer;
  if (hold_) {
    held_.clear();
    return;
  }
  if (openLater_) {
    stepsUntilOpen_ = 2;
    return;
  }
  if (OpenDevice(true)) SDL_PauseAudioDevice(device_, 0);
}

bool SdlAudioBackend::OpenDevice(bool callback) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no audio device (") + SDL_GetError() +
                 "); the game runs silent");
    return false;
  }
  subsystemUp_ = true;
  SDL_AudioSpec want{};
  want.freq = mixer_->SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  // Without a callback the device plays what is queued to it.
  want.callback = callback ? &SdlAudioBackend::Pull : nullptr;
  want.userdata = callback ? this : nullptr;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always
  // renders float mono at its own rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    Log::Warning(std::string("audio: no audio device (") + SDL_GetError() +
                 "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("audio: playing through the ") + (driver ? driver : "unknown") +
            " driver at " + std::to_string(got.freq) + " Hz");
  return true;
}

void SdlAudioBackend::PlayHeld() {
  const std::vector<float> sound = std::move(held_);
  held_.clear();
  if (sound.empty() || !OpenDevice(false)) return;
  SDL_QueueAudio(device_, sound.data(), static_cast<Uint32>(sound.size() * sizeof(float)));
  SDL_PauseAudioDevice(device_, 0);
  // As long as the sound lasts, and a little more; then two buffers' worth, so that the
  // device has handed the last of it on before it closes.
  const double seconds = static_cast<double>(sound.size()) / mixer_->SampleRate();
  const int polls = static_cast<int>(seconds * 100.0) + 500;
  for (int i = 0; i < polls && SDL_GetQueuedAudioSize(device_) > 0; ++i)
    SDL_Delay(10);
  SDL_Delay(2 * 1000 * kBufferFrames / mixer_->SampleRate() + 10);
}

void SdlAudioBackend::Stop() {
  if (hold_ && mixer_) PlayHeld();
  if (device_ != 0) {
    // Closing waits for the device's thread: no callback runs after this.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
  mixer_ = nullptr;
  stepsUntilOpen_ = 0;
}

void SdlAudioBackend::Step(float dt) {
  if (!mixer_) return;
  if (stepsUntilOpen_ > 0 && --stepsUntilOpen_ == 0 && OpenDevice(true)) {
    SDL_PauseAudioDevice(device_, 0);
    if (paused_) SetPaused(true);
  }
  if (hold_) {
    const std::span<const float> mixed = holdPull_.Pull(*mixer_, dt);
    held_.insert(held_.end(), mixed.begin(), mixed.end());
  } else if (device_ == 0) {
    silent_.Pull(*mixer_, dt);
  }
}

void SdlAudioBackend::SetPaused(bool paused) {
  paused_ = paused;
  // A held run plays its sound only at its end; nothing pulls the device before that.
  if (device_ == 0 || hold_) return;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  internal::SetPageAudioSuspended(paused);
}

void SdlAudioBackend::Pull(void* self, unsigned char* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  backend->mixer_->Mix(reinterpret_cast<float*>(stream),
                       static_cast<std::size_t>(bytes) / sizeof(float));
  if (backend->waiters_.load() > 0) {
    { std::lock_guard lock(backend->waitMutex_); }
    backend->progressed_.notify_all();
  }
}

bool SdlAudioBackend::WaitForFrames(std::uint64_t frames, std::chrono::milliseconds timeout) {
  if (!mixer_) return false;
  Mixer& mixer = *mixer_;
  std::unique_lock lock(waitMutex_);
  waiters_.fetch_add(1);
  const bool reached =
      progressed_.wait_for(lock, timeout, [&] { return mixer.FramesMixed() >= frames; });
  waiters_.fetch_sub(1);
  return reached;
}

}  // namespace engine
