/*
 * Builds a clip around a shared, immutable sample buffer and answers for its samples and length,
 * treating a missing buffer as empty.
 */
#include "platform/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {}

std::span<const float> AudioClip::Samples() const {
  if (!samples_) return {};
  return {samples_->data(), samples_->size()};
}

// The constructor replaces rates of 0 or less, so this never divides by zero; 22050 frames at
// 44100 last 0.5 s.
double AudioClip::Seconds() const {
  return static_cast<double>(FrameCount()) / static_cast<double>(sampleRate_);
}

}  // namespace engine
