#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Mixer;

// One shot as the game asked for it: the clip's name, the pitch and volume of its source
// at that moment, and the frame (Scene::FrameCount) it started in.
struct PlayedShot {
  std::string Clip;
  float Pitch = 1.0f;
  float Volume = 1.0f;
  std::uint64_t Frame = 0;
};

// Where the mixer's sound goes. The audio system owns the backend and the mixer, starts
// the backend with the mixer and stops it before the mixer goes.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Start(Mixer& mixer) = 0;
  virtual void Stop() = 0;
  // Once a frame, at its end, with the frame's game time.
  virtual void Step(float dt) = 0;
  // Every shot, as it is asked for.
  virtual void OnShot(const PlayedShot& /*shot*/) {}
  // The game is paused (hidden, minimized) or back; a device may stop pulling meanwhile.
  virtual void SetPaused(bool /*paused*/) {}
};

// Pulls the mixer on the game's own thread in game time (dt seconds' worth of frames,
// the fractions carried over), for backends that have no device to pull it.
class GameTimePull {
 public:
  std::span<const float> Pull(Mixer& mixer, float dt);

 private:
  double owed_ = 0.0;
  std::vector<float> scratch_;
};

// The headless backend: plays nothing, keeps every shot for tests, and pulls the mixer in
// game time so that music ends when it would have ended. It can also keep everything the
// mixer rendered, to be written to a WAV file and listened to.
class RecordingAudioBackend final : public AudioBackend {
 public:
  void Start(Mixer& mixer) override { mixer_ = &mixer; }
  void Stop() override { mixer_ = nullptr; }
  void Step(float dt) override;
  void OnShot(const PlayedShot& shot) override { shots_.push_back(shot); }

  const std::vector<PlayedShot>& Shots() const { return shots_; }
  void ClearShots() { shots_.clear(); }

  void SetKeepOutput(bool keep) { keepOutput_ = keep; }
  std::span<const float> Output() const { return output_; }
  bool WriteWav(const std::string& path, std::string* error = nullptr) const;

 private:
  Mixer* mixer_ = nullptr;
  GameTimePull pull_;
  bool keepOutput_ = false;
  std::vector<float> output_;
  std::vector<PlayedShot> shots_;
};

}  // namespace engine
