/*
 * Turns calls from the game into queued commands and plays them out in blocks of samples. A game
 * call checks its id in gameSources, brings its numbers into range and pushes a Command; Mix swaps
 * the queue out, applies the commands in order, then renders or writes silence. Clip samples
 * travel as shared pointers, so a playing sound keeps its buffer alive. For each source one answer
 * comes back: the ended flag holds the generation of the last music that ran out, and
 * IsMusicPlaying compares it with the generation last started.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {
namespace {

using Samples = std::shared_ptr<const std::vector<float>>;
using EndedFlag = std::shared_ptr<std::atomic<std::uint32_t>>;

// A pitch of 0 or less would never end; beyond 16 a clip is a click.
float UsablePitch(float pitch) {
  // Written as a negated comparison so that NaN also lands on the lower bound.
  if (!(pitch > 1.0f / 64.0f)) return 1.0f / 64.0f;
  return std::min(pitch, 16.0f);
}

float UsableVolume(float volume) {
  // NaN fails the comparison too and becomes silence.
  if (!(volume > 0.0f)) return 0.0f;
  return std::min(volume, 1.0f);
}

// One queued call; the kind decides which fields count. For a Shot, volume carries the shot's own
// gain, not the source's volume.
struct Command {
  enum class Kind { AddSource, RemoveSource, Volume, Pitch, Shot, Music, Loop, StopMusic };
  Command(Kind k, Mixer::SourceId source) : kind(k), id(source) {}
  Kind kind;
  Mixer::SourceId id;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool flag = false;  // loop
  std::uint32_t generation = 0;
  double rateRatio = 1.0;  // clip rate / mixer rate
  Samples samples;
  EndedFlag ended;
};

struct Voice {
  Samples samples;
  double position = 0.0;
  double step = 1.0;
  Mixer::SourceId source = 0;
  float gain = 1.0f;
};

struct DeviceSource {
  Mixer::SourceId id = 0;
  float volume = 1.0f;
  float pitch = 1.0f;
  Samples music;
  double musicPosition = 0.0;
  double musicRateRatio = 1.0;
  bool musicOn = false;
  bool loop = false;
  std::uint32_t generation = 0;
  EndedFlag ended;
};

// The sample at a fractional position, read between its two neighbours; past the end the
// clip is silence, or (looping) its start again.
float SampleAt(const std::vector<float>& s, double position, bool wrap) {
  // The position must lie in [0, size), which callers check first. At 2.25, between samples 0.4
  // and 0.8, the result is 0.5.
  const auto i = static_cast<std::size_t>(position);
  const float frac = static_cast<float>(position - static_cast<double>(i));
  const float a = s[i];
  const float b = i + 1 < s.size() ? s[i + 1] : (wrap ? s[0] : 0.0f);
  return a + (b - a) * frac;
}

}  // namespace

struct Mixer::Impl {
  // Shared by both sides.
  std::mutex queueMutex;
  std::vector<Command> queued;
  std::atomic<std::uint64_t> framesMixed{0};
  std::atomic<std::uint64_t> shotsStarted{0};
  std::atomic<bool> paused{false};

  // The game's side only.
  struct GameSource {
    // Counts this source's music starts. The first is 1, so the ended flag's initial 0 doesn't
    // match it.
    std::uint32_t generation = 0;
    bool musicOn = false;
    EndedFlag ended;
  };
  std::unordered_map<SourceId, GameSource> gameSources;
  SourceId nextId = 1;

  // The device's side only.
  std::vector<Command> applying;
  std::vector<DeviceSource> deviceSources;
  std::vector<Voice> voices;

  void Push(Command command) {
    std::lock_guard lock(queueMutex);
    queued.push_back(std::move(command));
  }

  // The pointer is good only until deviceSources next gains or loses an entry.
  DeviceSource* Find(SourceId id) {
    for (DeviceSource& s : deviceSources) {
      if (s.id == id) return &s;
    }
    return nullptr;
  }

  void Apply(Command& c);
  void Render(float* out, std::size_t frames);
};

void Mixer::Impl::Apply(Command& c) {
  if (c.kind == Command::Kind::AddSource) {
    DeviceSource s;
    s.id = c.id;
    s.volume = c.volume;
    s.pitch = c.pitch;
    s.ended = std::move(c.ended);
    deviceSources.push_back(std::move(s));
    return;
  }
  DeviceSource* source = Find(c.id);
  if (!source) return;
  switch (c.kind) {
    case Command::Kind::AddSource:
      break;
    case Command::Kind::RemoveSource:
      std::erase_if(voices, [&](const Voice& v) { return v.source == c.id; });
      // This erase leaves `source` stale, which is why both lambdas compare with c.id and nothing
      // uses `source` afterwards.
      std::erase_if(deviceSources, [&](const DeviceSource& s) { return s.id == c.id; });
      break;
    case Command::Kind::Volume:
      source->volume = c.volume;
      break;
    case Command::Kind::Pitch:
      source->pitch = c.pitch;
      break;
    case Command::Kind::Shot:
      if (!(c.volume > 0.0f)) break;  // a shot at gain 0 is not voiced
      // Voices are added at the back, so the front one is the oldest: with 64 sounding, the next
      // shot drops the first.
      if (voices.size() >= kMaxVoices) voices.erase(voices.begin());
      // The step is in clip samples per output frame: a 22050 Hz clip in a 44100 Hz mixer has a
      // ratio of 0.5, so at pitch 2 it advances by exactly 1.
      voices.push_back(Voice{std::move(c.samples), 0.0, c.pitch * c.rateRatio, c.id, c.volume});
      shotsStarted.fetch_add(1, std::memory_order_relaxed);
      break;
    case Command::Kind::Music:
      source->music = std::move(c.samples);
      source->musicPosition = 0.0;
      source->musicRateRatio = c.rateRatio;
      source->musicOn = true;
      source->loop = c.flag;
      source->generation = c.generation;
      break;
    case Command::Kind::Loop:
      source->loop = c.flag;
      break;
    case Command::Kind::StopMusic:
      source->musicOn = false;
      source->music.reset();
      break;
  }
}

void Mixer::Impl::Render(float* out, std::size_t frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices) {
    const DeviceSource* source = Find(v.source);
    // Read once per block, so a volume change reaches shots already sounding, from the next block
    // on.
    const float gain = source ? source->volume * v.gain : 0.0f;
    const std::vector<float>& s = *v.samples;
    for (std::size_t i = 0; i < frames; ++i) {
      if (v.position >= static_cast<double>(s.size())) break;
      out[i] += gain * SampleAt(s, v.position, false);
      v.position += v.step;
    }
  }
  std::erase_if(
      voices, [](const Voice& v) { return v.position >= static_cast<double>(v.samples->size()); });

  for (DeviceSource& source : deviceSources) {
    if (!source.musicOn) continue;
    const std::vector<float>& s = *source.music;
    const double length = static_cast<double>(s.size());
    const double step = source.pitch * source.musicRateRatio;
    for (std::size_t i = 0; i < frames; ++i) {
      // Tested before sampling, which keeps SampleAt in range. A clip of 1024 samples at step 1
      // that exactly fills a block is reported as ended only by the next rendered block.
      if (source.musicPosition >= length) {
        if (!source.loop) {
          source.musicOn = false;
          source.music.reset();
          // Storing the generation rather than a plain yes keeps a late end from hiding a newer
          // music: if 3 ends after the game has queued 4, the flag says 3 and 4 still counts as
          // playing.
          source.ended->store(source.generation, std::memory_order_release);
          break;
        }
        // The remainder carries the overshoot into the next round, so the loop keeps its timing:
        // with length 100, position 101.5 goes on from 1.5. It also copes with a step longer than
        // the clip.
        source.musicPosition = std::fmod(source.musicPosition, length);
      }
      out[i] += source.volume * SampleAt(s, source.musicPosition, source.loop);
      source.musicPosition += step;
    }
  }

  for (std::size_t i = 0; i < frames; ++i)
    out[i] = Mixer::Limit(out[i]);
}

float Mixer::Limit(float sample) {
  const float magnitude = std::abs(sample);
  // NaN fails the comparison as well and is replaced by 0 here.
  if (!(magnitude > kLimiterKnee)) return std::isnan(sample) ? 0.0f : sample;
  // Above the knee, tanh bends the rest of the way: its slope at the knee is 1 (no kink),
  // and it stays within full scale however loud the sum.
  constexpr float kRoom = 1.0f - kLimiterKnee;
  // For a sum of 1.0 the excess is 0.2, tanh(1) is about 0.76, and the result is about 0.95.
  const float bent = kLimiterKnee + kRoom * std::tanh((magnitude - kLimiterKnee) / kRoom);
  return std::copysign(bent, sample);
}

Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate),
      impl_(std::make_unique<Impl>()) {
  // Apply never holds more than kMaxVoices, so the voice list doesn't reallocate while mixing.
  impl_->voices.reserve(kMaxVoices);
}

Mixer::~Mixer() = default;

Mixer::SourceId Mixer::AddSource(float volume, float pitch) {
  const SourceId id = impl_->nextId++;
  auto ended = std::make_shared<std::atomic<std::uint32_t>>(0);
  // Both sides share this one flag: it is copied here and only then moved into the command.
  impl_->gameSources[id] = Impl::GameSource{0, false, ended};
  Command c(Command::Kind::AddSource, id);
  c.volume = UsableVolume(volume);
  c.pitch = UsablePitch(pitch);
  c.ended = std::move(ended);
  impl_->Push(std::move(c));
  return id;
}

void Mixer::RemoveSource(SourceId id) {
  // The id is forgotten at once, so later calls with it queue nothing, even before the device's
  // side has removed the source.
  if (impl_->gameSources.erase(id) == 0) return;
  Command c(Command::Kind::RemoveSource, id);
  impl_->Push(std::move(c));
}

void Mixer::SetVolume(SourceId id, float volume) {
  if (!impl_->gameSources.contains(id)) return;
  Command c(Command::Kind::Volume, id);
  c.volume = UsableVolume(volume);
  impl_->Push(std::move(c));
}

void Mixer::SetPitch(SourceId id, float pitch) {
  if (!impl_->gameSources.contains(id)) return;
  Command c(Command::Kind::Pitch, id);
  c.pitch = UsablePitch(pitch);
  impl_->Push(std::move(c));
}

void Mixer::PlayOneShot(SourceId id, const AudioClip& clip, float pitch, float gain) {
  if (clip.Empty() || !impl_->gameSources.contains(id)) return;
  Command c(Command::Kind::Shot, id);
  c.pitch = UsablePitch(pitch);
  c.volume = UsableVolume(gain);
  // The cast keeps the fraction; dividing the integers would turn 22050 / 44100 into 0.
  c.rateRatio = static_cast<double>(clip.SampleRate()) / sampleRate_;
  c.samples = clip.Buffer();
  impl_->Push(std::move(c));
}

void Mixer::PlayMusic(SourceId id, const AudioClip& clip, bool loop) {
  const auto it = impl_->gameSources.find(id);
  if (it == impl_->gameSources.end()) return;
  if (clip.Empty()) {
    // Playing an empty clip as music therefore ends whatever the source was playing.
    StopMusic(id);
    return;
  }
  Impl::GameSource& game = it->second;
  game.musicOn = true;
  ++game.generation;
  Command c(Command::Kind::Music, id);
  c.flag = loop;
  c.generation = game.generation;
  c.rateRatio = static_cast<double>(clip.SampleRate()) / sampleRate_;
  c.samples = clip.Buffer();
  impl_->Push(std::move(c));
}

void Mixer::SetMusicLoop(SourceId id, bool loop) {
  if (!impl_->gameSources.contains(id)) return;
  Command c(Command::Kind::Loop, id);
  c.flag = loop;
  impl_->Push(std::move(c));
}

void Mixer::StopMusic(SourceId id) {
  const auto it = impl_->gameSources.find(id);
  if (it == impl_->gameSources.end()) return;
  // Cleared on the game's side right away, so IsMusicPlaying answers false before the next Mix
  // applies the command.
  it->second.musicOn = false;
  Command c(Command::Kind::StopMusic, id);
  impl_->Push(std::move(c));
}

bool Mixer::IsMusicPlaying(SourceId id) const {
  const auto it = impl_->gameSources.find(id);
  if (it == impl_->gameSources.end() || !it->second.musicOn) return false;
  return it->second.ended->load(std::memory_order_acquire) != it->second.generation;
}

void Mixer::Mix(float* out, std::size_t frames) {
  Impl& d = *impl_;
  {
    std::lock_guard lock(d.queueMutex);
    // The lock covers only the swap. The queue receives the vector cleared after the previous
    // block, so both buffers keep their capacity.
    d.applying.swap(d.queued);
  }
  for (Command& c : d.applying)
    d.Apply(c);
  d.applying.clear();
  if (d.paused.load(std::memory_order_acquire)) {
    std::fill(out, out + frames, 0.0f);
  } else {
    d.Render(out, frames);
  }
  // Counted after the block is written, and silence rendered during a pause counts too.
  d.framesMixed.fetch_add(frames, std::memory_order_release);
}

void Mixer::SetPaused(bool paused) {
  // Bypasses the queue: the next Mix to read the flag obeys it, whatever commands are waiting.
  impl_->paused.store(paused, std::memory_order_release);
}

bool Mixer::IsPaused() const {
  return impl_->paused.load(std::memory_order_acquire);
}

std::uint64_t Mixer::FramesMixed() const {
  return impl_->framesMixed.load(std::memory_order_acquire);
}

std::uint64_t Mixer::ShotsStarted() const {
  return impl_->shotsStarted.load(std::memory_order_acquire);
}

}  // namespace engine
