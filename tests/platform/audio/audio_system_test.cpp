/*
 * Drives audio sources in a headless game and checks what reaches the recording backend: the shots
 * as asked for and the mixed samples. A game frame mixes 735 samples, so clip lengths turn
 * directly into frame counts and output sizes. One test swaps in the SDL backend with an unusable
 * driver. The last one calls the synth functions directly and checks the lengths and levels of
 * their buffers.
 */
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/Synth.h"
#include "platform/audio/Wav.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessGame.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

using testing_support::HeadlessGame;

// Rounds to the nearest frame, so a product a hair under a whole number does not lose one: 0.05 s
// gives 2205 frames.
AudioClip Constant(const char* name, double seconds, float value) {
  const auto frames = static_cast<std::size_t>(std::lround(seconds * AudioSystem::kSampleRate));
  return AudioClip(name, std::vector<float>(frames, value));
}

AudioSource* MakeSource(HeadlessGame& game, const char* name = "Speaker") {
  return game.GetScene().CreateObject(name)->AddComponent<AudioSource>();
}

// What the game asked for, frame by frame: the test of every sound the game makes.
TEST(AudioSystem, RecordsEveryShotWithPitchVolumeAndFrame) {
  HeadlessGame game;
  AudioSource* effects = MakeSource(game);
  const AudioClip click = Constant("Click", 0.05, 0.1f);
  const AudioClip pop = Constant("Pop", 0.05, 0.1f);
  effects->PlayOneShot(click);  // before the first frame
  game.Frames(3);
  // A shot keeps the pitch and volume its source had when it was played, so the later
  // SetVolume(7.0f), held to 1, must not alter the two Pops recorded at 0.5.
  effects->SetPitch(1.2f);
  effects->SetVolume(0.5f);
  effects->PlayOneShot(pop);
  effects->PlayOneShot(pop);
  effects->PlayOneShot(AudioClip());  // no clip: nothing plays, nothing is kept
  effects->SetVolume(7.0f);
  EXPECT_EQ(effects->Volume(), 1.0f);

  const RecordingAudioBackend* rec = game.GetScene().Get<AudioSystem>().Recording();
  ASSERT_TRUE(rec);
  ASSERT_EQ(rec->Shots().size(), 3u);
  const PlayedShot& first = rec->Shots()[0];
  EXPECT_EQ(first.Clip, "Click");
  EXPECT_EQ(first.Pitch, 1.0f);
  EXPECT_EQ(first.Volume, 1.0f);
  EXPECT_EQ(first.Frame, 0u);
  for (int i : {1, 2}) {
    EXPECT_EQ(rec->Shots()[i].Clip, "Pop");
    EXPECT_EQ(rec->Shots()[i].Pitch, 1.2f);
    EXPECT_EQ(rec->Shots()[i].Volume, 0.5f);
    EXPECT_EQ(rec->Shots()[i].Frame, 3u);
  }
}

// Headless, the mixer runs in game time: music ends when it would have, and what played
// can be kept and written out to be listened to.
TEST(AudioSystem, HeadlessPlaysInGameTime) {
  HeadlessGame game;
  AudioSystem& audio = game.GetScene().Get<AudioSystem>();
  audio.Recording()->SetKeepOutput(true);
  AudioSource* music = MakeSource(game, "Music");
  music->SetVolume(0.5f);
  music->SetClip(Constant("Tune", 0.5, 0.5f));
  music->Play();
  // 0.5 s is 22050 samples, or 30 game frames: one is left after 29, none after 31.
  game.Frames(29);
  EXPECT_TRUE(music->IsPlaying());
  game.Frames(2);
  EXPECT_FALSE(music->IsPlaying());

  AudioSource* loop = MakeSource(game, "Loop");
  loop->SetClip(Constant("Hum", 0.1, 0.1f));
  loop->SetLoop(true);
  loop->Play();
  // The hum lasts 4410 samples, six game frames, so 30 frames go round it five times.
  game.Frames(30);
  EXPECT_TRUE(loop->IsPlaying());
  loop->Stop();
  EXPECT_FALSE(loop->IsPlaying());
  game.Frames(1);

  const auto out = audio.Recording()->Output();
  EXPECT_EQ(out.size(), 62u * 735u);  // 1/60 s is 735 frames at 44100 Hz
  std::size_t quarter = 0;
  // A tune of 0.5 at volume 0.5 comes out as 0.25; the hum's 0.1 and silence fall outside the
  // tolerance, so only music is counted.
  for (float s : out)
    quarter += std::abs(s - 0.25f) < 1e-6f;
  EXPECT_EQ(quarter, 22050u) << "half a second of music at half volume";

  const test_support::ScratchDir dir("toyswap-audio");
  const std::string wav = dir.File("played.wav");
  std::string error;
  ASSERT_TRUE(audio.Recording()->WriteWav(wav, &error)) << error;
  std::ifstream in(wav, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44u + 2u * out.size());
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  // The WAV header holds the sample rate at byte 24, little-endian, so this plain copy expects a
  // little-endian host.
  std::uint32_t rate = 0;
  std::memcpy(&rate, bytes.data() + 24, 4);
  EXPECT_EQ(rate, 44100u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
}

TEST(AudioSystem, DestroyedSourceFallsSilent) {
  HeadlessGame game;
  AudioSystem& audio = game.GetScene().Get<AudioSystem>();
  audio.Recording()->SetKeepOutput(true);
  AudioSource* source = MakeSource(game);
  source->PlayOneShot(Constant("Long", 2.0, 0.5f));
  source->SetClip(Constant("Tune", 2.0, 0.25f));
  source->Play();
  game.Frames(1);
  // Shot and music sound together in the first frame, 0.5 + 0.25. Destroying the object must
  // silence both by sample 735, the first of the next frame, though both clips have nearly two
  // seconds left.
  game.GetScene().Destroy(source->Object());
  game.Frames(2);
  const auto out = audio.Recording()->Output();
  ASSERT_EQ(out.size(), 3u * 735u);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  EXPECT_EQ(out[735], 0.0f);
  EXPECT_EQ(out.back(), 0.0f);
}

// No driver, no sound card: the game runs on, silent, with one line in the log; music
// still ends in game time.
TEST(AudioSystem, NoAudioDeviceRunsSilent) {
  // Copied into a string at once, since setenv may invalidate the pointer getenv returned.
  const std::string before = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    ScopedLogCapture log;
    // Only the stderr echo is off around the expected complaint; the capture still counts the
    // line.
    Log::SetStderrEnabled(false);
    HeadlessGame game;
    auto& audio =
        game.GetScene().Emplace<AudioSystem>(game.GetScene(), std::make_unique<SdlAudioBackend>());
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(static_cast<SdlAudioBackend&>(audio.Backend()).HasDevice());
    EXPECT_EQ(log.Count("no audio device"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    AudioSource* music = MakeSource(game);
    music->SetClip(Constant("Tune", 0.25, 0.5f));
    music->Play();
    music->PlayOneShot(Constant("Click", 0.1, 0.5f));
    // 0.25 s is 11025 samples, 15 game frames: still playing after 14, over by 16.
    game.Frames(14);
    EXPECT_TRUE(music->IsPlaying());
    game.Frames(2);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  setenv("SDL_AUDIODRIVER", before.c_str(), 1);
}

TEST(Synth, RecipesGiveTheLengthsAndLevelsTheyAskFor) {
  synth::ToneRecipe beep;
  beep.Frequency = 880.0f;
  beep.Seconds = 0.1f;
  beep.Gain = 0.5f;
  const auto tone = synth::Tone(beep);
  ASSERT_EQ(tone.size(), 4410u);
  float peak = 0.0f;
  for (float s : tone)
    peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  EXPECT_NEAR(tone.front(), 0.0f, 1e-6f);
  EXPECT_NEAR(tone.back(), 0.0f, 1e-3f) << "the release ends in silence";

  synth::NoiseRecipe hiss;
  hiss.Seconds = 0.05f;
  hiss.Seed = 9;
  EXPECT_EQ(synth::Noise(hiss), synth::Noise(hiss)) << "the same seed, the same noise";
  hiss.Seed = 10;
  const auto other = synth::Noise(hiss);
  hiss.Seed = 9;
  EXPECT_NE(synth::Noise(hiss), other);

  // A frequency of 0 is a rest. The lengths add up to 4410 + 2205 + 4410 = 11025 samples.
  const synth::Note notes[] = {
      {synth::NoteFrequency(0), 0.1f}, {0.0f, 0.05f}, {synth::NoteFrequency(12), 0.1f}};
  const auto tune = synth::Sequence(notes, beep);
  EXPECT_EQ(tune.size(), 11025u);
  // The rest covers samples 4410 to 6614; ten at each edge are left out of the check.
  for (std::size_t i = 4410 + 10; i < 4410 + 2205 - 10; ++i)
    ASSERT_EQ(tune[i], 0.0f) << "the rest is silent";
  EXPECT_NEAR(synth::NoteFrequency(12), 880.0f, 1e-3f);

  std::vector<float> mix(100, 0.25f);
  // 50 samples at gain 0.5 go in from sample 80, so the mix grows from 100 to 130: samples 80 to
  // 99 hold 0.25 + 0.25, the new ones 0.25 alone.
  synth::MixInto(mix, std::vector<float>(50, 0.5f), 80.0f / 44100.0f, 0.5f);
  ASSERT_EQ(mix.size(), 130u);
  EXPECT_FLOAT_EQ(mix[79], 0.25f);
  EXPECT_FLOAT_EQ(mix[80], 0.5f);
  EXPECT_FLOAT_EQ(mix[129], 0.25f);
  synth::FadeIn(mix, 10.0f / 44100.0f);
  synth::FadeOut(mix, 10.0f / 44100.0f);
  EXPECT_EQ(mix.front(), 0.0f);
  EXPECT_EQ(mix.back(), 0.0f);
  // The loudest samples, 0.5 in the overlap, lie outside both ten-sample fades, so normalizing
  // scales by 1.8. Nothing is negative, so the plain maximum is the peak.
  synth::Normalize(mix, 0.9f);
  EXPECT_FLOAT_EQ(*std::max_element(mix.begin(), mix.end()), 0.9f);
}

}  // namespace
}  // namespace engine
