#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

// Plays the mixer through one SDL audio device: the device's thread calls back into the
// mixer for every buffer. Which driver plays is SDL's choice (SDL_AUDIODRIVER): "dummy"
// plays to nowhere, and "disk" writes the raw samples (32-bit float, mono, the mixer's
// rate) to SDL_DISKAUDIOFILE, which RawFloatToWav turns into a WAV file.
//
// Without a device (no sound card, no driver) the game still runs: Start says so once in
// the log, and from then on the backend pulls the mixer in game time and drops the sound,
// so music still ends when it would have.
class SdlAudioBackend final : public AudioBackend {
 public:
  static constexpr int kBufferFrames = 1024;

  SdlAudioBackend() = default;
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Start(Mixer& mixer) override;
  void Stop() override;
  void Step(float dt) override;
  // Stops the device from pulling while the game is paused (the mixer renders silence
  // then anyway), and starts it again.
  void SetPaused(bool paused) override;

  bool HasDevice() const { return device_ != 0; }
  // For headless runs, which step game time much faster or slower than a device plays.
  // Set before Start: the game's own thread mixes each frame's game time and keeps it, and
  // Stop plays all of it through the device in one piece, waiting until it has played. So
  // a run through the "disk" driver records every sound exactly where the game played it,
  // whatever the speed of the run. Nothing sounds while the game runs.
  void SetHoldUntilStop(bool hold) { hold_ = hold; }
  // For the page: set before Start, the device opens at the game's second frame instead of
  // at Start, so that opening it (tens of milliseconds on a slow phone) is not on the way
  // to the first frame. Until then the game's sound is pulled as silence, as with no device.
  void SetOpenAtSecondFrame(bool later) { openLater_ = later; }
  // Waits until the device has pulled `frames` frames since it opened, or the timeout
  // passes (false). For tests and for recording a sound through the disk driver.
  bool WaitForFrames(std::uint64_t frames, std::chrono::milliseconds timeout);

 private:
  static void Pull(void* self, unsigned char* stream, int bytes);
  bool OpenDevice(bool callback);
  void PlayHeld();

  Mixer* mixer_ = nullptr;
  std::uint32_t device_ = 0;
  bool subsystemUp_ = false;
  GameTimePull silent_;
  bool hold_ = false;
  bool openLater_ = false;
  int stepsUntilOpen_ = 0;  // with openLater_: the Steps left before the device opens
  bool paused_ = false;     // as last set, for a device that opens later
  GameTimePull holdPull_;
  std::vector<float> held_;  // with hold_: the whole run's sound, in game time
  // Waiting for the device's progress: the device's thread takes the mutex only while
  // somebody waits.
  std::mutex waitMutex_;
  std::condition_variable progressed_;
  std::atomic<int> waiters_{0};
};

}  // namespace engine
