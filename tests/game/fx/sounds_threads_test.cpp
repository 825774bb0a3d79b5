// The sounds are made on a worker while the first frame is built and drawn: what the game
// plays must be exactly what the recipes make, and no sound may be missed for being early.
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

// The worker's bank, made on another thread at its own moment, against one made here.
TEST(SoundWorker, ItsBankEqualsTheSoundsMadeOnThisThread) {
  StartSoundBank();
  const GameSoundBank here = MakeSoundBank();
  const GameSoundBank& worker = SoundBank();
  EXPECT_EQ(&worker, &SoundBank()) << "made once per process";
  ExpectSameClip(worker.Win, here.Win);
  ExpectSameClip(worker.Lost, here.Lost);
  ExpectSameClip(worker.Get, here.Get);
  ExpectSameClip(worker.Click, here.Click);
  ExpectSameClip(worker.Pop, here.Pop);
  ExpectSameClip(worker.Music, here.Music);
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

}  // namespace
}  // namespace toyswap
