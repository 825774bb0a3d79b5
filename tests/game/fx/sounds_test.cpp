// The game's synthesised sounds: their lengths, their quiet edges, and their levels, which
// must leave room for three effects at once over the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "scene/Sounds.h"

namespace toyswap {
namespace {

float Peak(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.Samples())
    peak = std::max(peak, std::abs(s));
  return peak;
}

// The loudest of the first and last few samples: a clip that starts or stops abruptly
// jumps from or to silence there, which is heard as a click.
float EdgeLevel(const engine::AudioClip& clip, std::size_t samples = 5) {
  const auto s = clip.Samples();
  float level = 0.0f;
  for (std::size_t i = 0; i < std::min(samples, s.size()); ++i) {
    level = std::max(level, std::abs(s[i]));
    level = std::max(level, std::abs(s[s.size() - 1 - i]));
  }
  return level;
}

TEST(Sounds, EachHasItsNameLengthLevelAndQuietEdges) {
  const GameSoundBank& bank = SoundBank();
  struct Case {
    const engine::AudioClip& clip;
    const char* name;
    double shortest, longest;
    float peak;
  };
  constexpr float kEffect = GameSoundBank::kEffectPeak;
  const Case cases[] = {
      {bank.Win, "Win", 0.8, 1.2, GameSoundBank::kWinPeak},
      {bank.Lost, "Lost", 0.8, 1.2, kEffect},
      {bank.Get, "Get", 0.2, 0.6, kEffect},
      {bank.Click, "Click", 0.01, 0.05, kEffect},
      {bank.Pop, "Pop", 0.06, 0.1, kEffect},
      {bank.Press, "Press", 0.03, 0.1, kEffect},
      {bank.Drop, "Drop", 0.1, 0.3, kEffect},
      {bank.Land, "Land", 0.15, 0.35, kEffect},
      {bank.Swap, "Swap", 0.6, 1.0, kEffect},
      {bank.Refuse, "Refuse", 0.2, 0.5, kEffect},
      {bank.Coins, "Coins", 0.3, 0.8, kEffect},
      {bank.Turn, "Turn", 0.1, 0.4, kEffect},
      {bank.Done, "Done", 0.3, 0.8, kEffect},
      {bank.Tab, "Tab", 0.03, 0.1, kEffect},
      {bank.Pick, "Pick", 0.1, 0.3, kEffect},
      {bank.Music, "Tune", 20.0, 40.0, GameSoundBank::kMusicPeak},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.clip.Name(), c.name);
    EXPECT_GE(c.clip.Seconds(), c.shortest);
    EXPECT_LE(c.clip.Seconds(), c.longest);
    for (float s : c.clip.Samples())
      ASSERT_TRUE(std::isfinite(s));
    EXPECT_LE(Peak(c.clip), c.peak + 1e-6f);
    EXPECT_GT(Peak(c.clip), c.peak * 0.5f) << "too quiet";
    EXPECT_LT(EdgeLevel(c.clip), 0.01f) << "a click at the start or the end";
  }
  // The music loops: its end and its start meet in silence.
  const auto tune = bank.Music.Samples();
  EXPECT_LT(std::abs(tune.front()), 1e-4f);
  EXPECT_LT(std::abs(tune.back()), 1e-4f);
}

// The worst overlap: three copies of each effect starting together, over the music at its
// volume (0.1), stay under full scale, and but for "Win" (heard once at a time) under the
// mixer's limiter.
TEST(Sounds, ThreeEffectsAtOnceOverTheMusicDoNotClip) {
  const GameSoundBank& bank = SoundBank();
  std::vector<const engine::AudioClip*> effects{&bank.Win, &bank.Lost, &bank.Get, &bank.Click,
                                                &bank.Pop};
  for (const engine::AudioClip* clip : bank.Events())
    effects.push_back(clip);
  for (const engine::AudioClip* clip : effects) {
    SCOPED_TRACE(clip->Name());
    engine::Mixer mixer(engine::AudioClip::kDefaultSampleRate);
    const auto source = mixer.AddSource(1.0f, 1.0f);
    const auto music = mixer.AddSource(0.1f, 1.0f);
    mixer.PlayMusic(music, bank.Music, true);
    for (int i = 0; i < 3; ++i)
      mixer.PlayOneShot(source, *clip, 1.0f);
    std::vector<float> out(clip->FrameCount() + 64);
    mixer.Mix(out.data(), out.size());
    float loudest = 0.0f;
    for (float s : out)
      loudest = std::max(loudest, std::abs(s));
    EXPECT_LT(loudest, clip == &bank.Win ? 0.99f : engine::Mixer::kLimiterKnee);
    EXPECT_GT(loudest, 0.3f);
  }
}

float Rms(const engine::AudioClip& clip) {
  double sum = 0.0;
  for (float s : clip.Samples())
    sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.FrameCount())));
}

float Db(float ratio) {
  return 20.0f * std::log10(ratio);
}

// The mix: "Win" is the loudest effect, at least 2 dB over every other's peak, and "Lost",
// as long as it, is softer on the whole too.
TEST(Sounds, WinIsTheLoudestEffectAndLostSofterThanWin) {
  const GameSoundBank& bank = SoundBank();
  std::vector<const engine::AudioClip*> others{&bank.Lost, &bank.Get, &bank.Click, &bank.Pop};
  for (const engine::AudioClip* clip : bank.Events())
    others.push_back(clip);
  for (const engine::AudioClip* clip : others)
    EXPECT_GE(Db(Peak(bank.Win) / Peak(*clip)), 2.0f) << clip->Name();
  EXPECT_GE(Db(Rms(bank.Win) / Rms(bank.Lost)), 1.5f);
}

// The pop is played a little faster or slower each time; it stays a short pop.
TEST(Sounds, ThePopStaysShortAcrossItsPitches) {
  const engine::AudioClip& pop = SoundBank().Pop;
  for (float pitch : {0.8f, 1.0f, 1.2f}) {
    engine::Mixer mixer(engine::AudioClip::kDefaultSampleRate);
    mixer.PlayOneShot(mixer.AddSource(1.0f, 1.0f), pop, pitch);
    std::vector<float> out(pop.FrameCount() * 2);
    mixer.Mix(out.data(), out.size());
    std::size_t last = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (std::abs(out[i]) > 1e-3f) last = i;
    const double heard = static_cast<double>(last) / engine::AudioClip::kDefaultSampleRate;
    EXPECT_NEAR(heard, pop.Seconds() / pitch, 0.01) << "at pitch " << pitch;
  }
}

}  // namespace
}  // namespace toyswap
