#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <string>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

namespace engine {

SdlAudioBackend::~SdlAudioBackend() {
  Stop();
}

void SdlAudioBackend::Start(Mixer& mixer) {
  Stop();
  mixer_ = &mixer;
  pacedFrames_ = -1.0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no audio device (") + SDL_GetError() +
                 "); the game runs silent");
    return;
  }
  subsystemUp_ = true;
  SDL_AudioSpec want{};
  want.freq = mixer.SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioBackend::Pull;
  want.userdata = this;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always
  // renders float mono at its own rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    Log::Warning(std::string("audio: no audio device (") + SDL_GetError() +
                 "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("audio: playing through the ") + (driver ? driver : "unknown") +
            " driver at " + std::to_string(got.freq) + " Hz");
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioBackend::Stop() {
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
}

void SdlAudioBackend::Step(float dt) {
  if (!mixer_) return;
  if (device_ == 0) {
    silent_.Pull(*mixer_, dt);
    return;
  }
  if (!paced_ || !(dt > 0.0f)) return;
  if (pacedFrames_ < 0.0) pacedFrames_ = static_cast<double>(mixer_->FramesMixed());
  pacedFrames_ += static_cast<double>(dt) * mixer_->SampleRate();
  WaitForFrames(static_cast<std::uint64_t>(pacedFrames_), std::chrono::seconds(1));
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
