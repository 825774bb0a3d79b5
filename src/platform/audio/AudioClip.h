#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound: a name (the asset name the game looks clips up by), a sample rate and mono
// float samples in [-1, 1]. The samples are immutable and shared: copying a clip is cheap,
// and a voice that plays it keeps them alive, so a clip may go away while it still sounds.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  AudioClip() = default;
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  std::span<const float> Samples() const;
  std::size_t FrameCount() const { return samples_ ? samples_->size() : 0; }
  double Seconds() const;
  bool Empty() const { return FrameCount() == 0; }
  // The shared samples, for the mixer.
  const std::shared_ptr<const std::vector<float>>& Buffer() const { return samples_; }

 private:
  std::string name_;
  int sampleRate_ = kDefaultSampleRate;
  std::shared_ptr<const std::vector<float>> samples_;
};

}  // namespace engine
