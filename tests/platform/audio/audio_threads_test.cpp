// The mixer's two sides on two threads: the game's thread queues shots, volumes and music
// while a device thread renders. These run under ThreadSanitizer too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/Wav.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessGame.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing_support::HeadlessGame;

AudioClip Constant(const char* name, std::size_t frames, float value) {
  return AudioClip(name, std::vector<float>(frames, value));
}

// Sets an environment variable for the length of a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Returns once the device has rendered at least `frames` frames in calls that began after
// this call did, so that everything queued before it has been heard. A render already
// under way may have taken the queue before the newest commands; the second wait is on
// a render that began after that one ended.
bool HearQueued(SdlAudioBackend& backend, const Mixer& mixer, std::uint64_t frames) {
  if (!backend.WaitForFrames(mixer.FramesMixed() + 1, 5s)) return false;
  return backend.WaitForFrames(mixer.FramesMixed() + 1 + frames, 5s);
}

TEST(MixerThreads, GameSideAndDeviceSideRunTogether) {
  Mixer mixer(44100);
  std::atomic<bool> stop{false};
  std::thread device([&] {
    std::vector<float> buffer(256);
    while (!stop.load())
      mixer.Mix(buffer.data(), buffer.size());
  });

  Random random(5);
  const AudioClip shot = Constant("Shot", 300, 0.01f);
  const AudioClip tune = Constant("Tune", 2000, 0.01f);
  std::vector<Mixer::SourceId> live;
  std::uint64_t shotsAsked = 0;
  for (int i = 0; i < 20000; ++i) {
    if (live.size() < 3 || random.Range(0, 50) == 0) live.push_back(mixer.AddSource(1.0f, 1.0f));
    const Mixer::SourceId id =
        live[static_cast<std::size_t>(random.Range(0, static_cast<int>(live.size())))];
    switch (random.Range(0, 6)) {
      case 0:
        mixer.SetVolume(id, random.Range(0.0f, 1.0f));
        break;
      case 1:
        mixer.SetPitch(id, random.Range(0.5f, 2.0f));
        break;
      case 2:
        mixer.PlayMusic(id, tune, random.Range(0, 2) == 0);
        break;
      case 3:
        mixer.StopMusic(id);
        (void)mixer.IsMusicPlaying(id);
        break;
      case 4:
        if (live.size() > 3) {
          mixer.RemoveSource(id);
          std::erase(live, id);
          break;
        }
        [[fallthrough]];
      default:
        mixer.PlayOneShot(id, shot, random.Range(0.8f, 1.2f));
        ++shotsAsked;
    }
  }
  stop.store(true);
  device.join();
  std::vector<float> last(16);
  mixer.Mix(last.data(), last.size());  // the device's side, now on this thread alone
  EXPECT_EQ(mixer.ShotsStarted(), shotsAsked);
  EXPECT_GT(mixer.FramesMixed(), 0u);
}

// The SDL device (the dummy driver: real time, no sound) pulls from the mixer while the
// game steps frames, plays shots and turns volumes and pitches.
TEST(SdlAudioThreads, DevicePlaysWhileTheGameChangesItsSources) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Log::SetStderrEnabled(false);
  HeadlessGame game;
  auto& audio =
      game.GetScene().Emplace<AudioSystem>(game.GetScene(), std::make_unique<SdlAudioBackend>());
  Log::SetStderrEnabled(true);
  auto& backend = static_cast<SdlAudioBackend&>(audio.Backend());
  ASSERT_TRUE(backend.HasDevice());

  AudioSource* effects = game.GetScene().CreateObject("Effects")->AddComponent<AudioSource>();
  AudioSource* music = game.GetScene().CreateObject("Music")->AddComponent<AudioSource>();
  music->SetClip(Constant("Tune", 4410, 0.1f));
  music->SetLoop(true);
  music->Play();
  const AudioClip pop = Constant("Pop", 500, 0.2f);
  std::uint64_t shots = 0;
  for (int frame = 0; frame < 120; ++frame) {
    effects->SetPitch(0.8f + 0.004f * static_cast<float>(frame % 100));
    effects->SetVolume(frame % 2 ? 1.0f : 0.5f);
    music->SetVolume(frame % 3 ? 0.1f : 0.0f);
    effects->PlayOneShot(pop);
    ++shots;
    game.Frames(1);
    if (frame % 12 == 0) {
      // Let the device take a buffer now and then, so the two sides truly interleave.
      ASSERT_TRUE(backend.WaitForFrames(audio.GetMixer().FramesMixed() + 1, 5s));
    }
  }
  ASSERT_TRUE(HearQueued(backend, audio.GetMixer(), 0));
  EXPECT_EQ(audio.GetMixer().ShotsStarted(), shots);
  EXPECT_TRUE(music->IsPlaying());
}

// The page opens its device at the second frame, off the way to the first: until then the
// game runs on silence in game time, then the device pulls.
TEST(SdlAudioThreads, ADeviceOpenedLaterOpensOnTheSecondFrame) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Log::SetStderrEnabled(false);
  HeadlessGame game;
  auto later = std::make_unique<SdlAudioBackend>();
  later->SetOpenAtSecondFrame(true);
  auto& audio = game.GetScene().Emplace<AudioSystem>(game.GetScene(), std::move(later));
  auto& backend = static_cast<SdlAudioBackend&>(audio.Backend());
  EXPECT_FALSE(backend.HasDevice()) << "opened at the start";
  game.Frames(1);
  EXPECT_FALSE(backend.HasDevice()) << "opened before the first frame was done";
  EXPECT_GT(audio.GetMixer().FramesMixed(), 0u) << "game time stood still without a device";
  game.Frames(1);
  Log::SetStderrEnabled(true);
  ASSERT_TRUE(backend.HasDevice());
  EXPECT_TRUE(backend.WaitForFrames(audio.GetMixer().FramesMixed() + 1, 5s));
}

// The disk driver writes what the mixer rendered; that is how a sound of the game is
// recorded through the real device path and listened to.
TEST(SdlAudioThreads, DiskDriverWritesWhatTheMixerPlayed) {
  const test_support::ScratchDir dir("toyswap-disk");
  const std::string raw = dir.File("out.raw");
  const std::string wav = dir.File("out.wav");
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", raw);
    Log::SetStderrEnabled(false);
    HeadlessGame game;
    auto& audio =
        game.GetScene().Emplace<AudioSystem>(game.GetScene(), std::make_unique<SdlAudioBackend>());
    Log::SetStderrEnabled(true);
    auto& backend = static_cast<SdlAudioBackend&>(audio.Backend());
    ASSERT_TRUE(backend.HasDevice());
    AudioSource* source = game.GetScene().CreateObject("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(Constant("Beep", 4410, 0.5f));
    ASSERT_TRUE(HearQueued(backend, audio.GetMixer(), 4410));
  }  // the device closes with the scene, and its file with it

  std::ifstream in(raw, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  std::size_t beep = 0;
  for (float s : samples)
    beep += s == 0.5f;
  EXPECT_EQ(beep, 4410u) << "of " << samples.size() << " samples written";

  std::string error;
  ASSERT_TRUE(RawFloatToWav(raw, wav, AudioSystem::kSampleRate, &error)) << error;
  EXPECT_EQ(std::filesystem::file_size(wav), 44u + 2u * samples.size());
}

}  // namespace
}  // namespace engine
