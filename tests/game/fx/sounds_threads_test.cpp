// The sounds are made on a worker while the first frame is built and drawn (a share a frame
// where there is no thread for one): what the game plays must be exactly what the recipes
// make, and no sound may be missed for being early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fx/AudioManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Scene.h"
#include "scene/Sounds.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

void ExpectSameClip(const engine::AudioClip& a, const engine::AudioClip& b) {
  SCOPED_TRACE(a.Name());
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_EQ(a.SampleRate(), b.SampleRate());
  ASSERT_EQ(a.FrameCount(), b.FrameCount());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.FrameCount(); ++i)
    differing += a.Samples()[i] != b.Samples()[i] ? 1 : 0;  // exact: bit for bit
  EXPECT_EQ(differing, 0u);
}

void ExpectSameBank(const GameSoundBank& a, const GameSoundBank& b) {
  ExpectSameClip(a.Win, b.Win);
  ExpectSameClip(a.Lost, b.Lost);
  ExpectSameClip(a.Get, b.Get);
  ExpectSameClip(a.Click, b.Click);
  ExpectSameClip(a.Pop, b.Pop);
  ExpectSameClip(a.Music, b.Music);
}

// The worker's bank, made on another thread at its own moment, against one made here.
TEST(SoundWorker, ItsBankEqualsTheSoundsMadeOnThisThread) {
  StartSoundBank();
  const GameSoundBank here = MakeSoundBank();
  const GameSoundBank& worker = SoundBank();
  EXPECT_EQ(&worker, &SoundBank()) << "made once per process";
  ExpectSameBank(worker, here);
}

// Where there is no thread for the worker, the page makes the bank a frame's share at a
// time: spread over many frames (no frame makes the whole tune), and the same to the bit.
TEST(SoundWorker, ABankMadeAShareAFrameEqualsOneMadeAtOnce) {
  SoundBankJob job;
  int frames = 0;
  while (!job.Done()) {
    EXPECT_GT(job.StepFor(kSoundSamplesPerFrame), 0u);
    ++frames;
  }
  EXPECT_GT(frames, 10) << "a few long frames, not a share each";
  EXPECT_EQ(job.Step(), 0u) << "nothing left to make";
  ExpectSameBank(std::move(job).Take(), MakeSoundBank());
}

// An effect asked for before the sounds are handed over still sounds (it waits for them);
// the music starts on the second frame, every run the same.
TEST(SoundWorker, TheGameHearsEveryEffectAndStartsTheMusicOnTheSecondFrame) {
  testing_support::GameFixture game;
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  engine::AudioSource* music = audio->Music.Get();
  ASSERT_NE(music, nullptr);
  game.Frames(1);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(static_cast<bool>(audio->LoadSounds)) << "handed over already: nothing tested";
  const auto& shots = game.GetScene().Get<engine::AudioSystem>().Recording()->Shots();
  const std::size_t before = shots.size();
  audio->Shot("Click");
  ASSERT_EQ(shots.size(), before + 1);
  EXPECT_EQ(shots.back().Clip, "Click");
  game.Frames(1);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->Clip().Name(), "Tune");
  EXPECT_TRUE(music->Clip().Buffer() == SoundBank().Music.Buffer()) << "the bank's, not a copy";
}

// The window's frames wait for no worker: once the bank is made, its music starts on the
// second frame as it does where the frames wait, and the effects are heard.
TEST(SoundWorker, NeverWaitingTheGameStartsTheMusicOnceTheBankIsMade) {
  SetSoundTiming(SoundTiming::NeverWait);
  SoundBank();  // made: the frames find it so
  testing_support::GameFixture game;
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  engine::AudioSource* music = audio->Music.Get();
  ASSERT_NE(music, nullptr);
  game.Frames(1);
  EXPECT_FALSE(music->IsPlaying()) << "never in the first frame";
  game.Frames(1);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(static_cast<bool>(audio->LoadSounds));
  const auto& shots = game.GetScene().Get<engine::AudioSystem>().Recording()->Shots();
  const std::size_t before = shots.size();
  audio->Shot("Click");
  ASSERT_EQ(shots.size(), before + 1);
  SetSoundTiming(SoundTiming::FixedFrame);
}

}  // namespace
}  // namespace toyswap
