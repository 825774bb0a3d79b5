/*
 * Pulls the mixer by game time instead of a device's clock. Step mixes each dt on the caller's
 * thread and, when output is kept, appends it to the buffer WriteWav saves.
 */
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Wav.h"

namespace engine {

std::span<const float> GameTimePull::Pull(Mixer& mixer, float dt) {
  if (!(dt > 0.0f)) return {};
  owed_ += static_cast<double>(dt) * mixer.SampleRate();
  const double whole = std::floor(owed_);
  // The fraction carries over: 100.75 owed renders 100 and leaves 0.75.
  owed_ -= whole;
  scratch_.resize(static_cast<std::size_t>(whole));
  mixer.Mix(scratch_.data(), scratch_.size());
  return scratch_;
}

void RecordingAudioBackend::Step(float dt) {
  if (!mixer_) return;
  const std::span<const float> rendered = pull_.Pull(*mixer_, dt);
  if (keepOutput_) output_.insert(output_.end(), rendered.begin(), rendered.end());
}

bool RecordingAudioBackend::WriteWav(const std::string& path, std::string* error) const {
  const int rate = mixer_ ? mixer_->SampleRate() : 44100;
  return engine::WriteWav(path, output_, rate, error);
}

}  // namespace engine
