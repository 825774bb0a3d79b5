#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

AudioClip Constant(std::size_t frames, float value, int rate = kRate) {
  return AudioClip("constant", std::vector<float>(frames, value), rate);
}

// The buffer starts at 99, beyond the mixer's range of -1 to 1, so a sample that Mix left
// unwritten or merely added to would show up, even where silence is expected.
std::vector<float> Render(Mixer& mixer, std::size_t frames) {
  std::vector<float> out(frames, 99.0f);
  mixer.Mix(out.data(), out.size());
  return out;
}

// Measures duration only for clips without zero samples; a muted voice counts as silent although
// it still advances.
std::size_t Sounding(const std::vector<float>& samples) {
  std::size_t n = 0;
  for (float s : samples)
    n += s != 0.0f;
  return n;
}

// A shot lasts its length divided by its pitch (and by the ratio of the clip's rate to the
// mixer's): at pitch 2 half as long, at 0.5 twice.
TEST(Mixer, PitchAndSampleRateSetHowLongAShotLasts) {
  struct Case {
    float pitch;
    int clipRate;
    std::size_t frames;
  };
  // A voice moves through its clip by pitch times clip rate over mixer rate per frame. At pitch
  // 1.5, step 666 lands on 999, still inside the 1000 samples, so 667 frames sound; at half the
  // rate and pitch 1 the step is 0.5, giving 2000.
  for (const Case c :
       {Case{1.0f, kRate, 1000}, Case{2.0f, kRate, 500}, Case{0.5f, kRate, 2000},
        Case{1.5f, kRate, 667}, Case{1.0f, kRate / 2, 2000}, Case{2.0f, kRate / 2, 1000}}) {
    Mixer mixer(kRate);
    const auto source = mixer.AddSource(1.0f, 1.0f);
    mixer.PlayOneShot(source, Constant(1000, 0.5f, c.clipRate), c.pitch);
    const auto out = Render(mixer, 4000);
    EXPECT_EQ(Sounding(out), c.frames) << "pitch " << c.pitch << " rate " << c.clipRate;
    EXPECT_EQ(Sounding(Render(mixer, 100)), 0u) << "a finished voice stays finished";
  }
}

TEST(Mixer, ShotKeepsItsStartingPitchButFollowsTheVolume) {
  Mixer mixer(kRate);
  const auto source = mixer.AddSource(1.0f, 1.0f);
  mixer.PlayOneShot(source, Constant(1000, 0.5f), 1.0f);
  auto first = Render(mixer, 100);
  EXPECT_FLOAT_EQ(first[0], 0.5f);

  mixer.SetPitch(source, 2.0f);  // for shots to come
  mixer.SetVolume(source, 0.5f);
  auto second = Render(mixer, 100);
  EXPECT_FLOAT_EQ(second[0], 0.25f);
  mixer.SetVolume(source, 0.0f);
  EXPECT_EQ(Sounding(Render(mixer, 100)), 0u);
  mixer.SetVolume(source, 1.0f);
  // 300 frames played or muted so far: 700 left at pitch 1.
  EXPECT_EQ(Sounding(Render(mixer, 2000)), 700u);
}

TEST(Mixer, VoicesSumAndClip) {
  Mixer mixer(kRate);
  const auto a = mixer.AddSource(1.0f, 1.0f);
  const auto b = mixer.AddSource(0.5f, 1.0f);
  mixer.PlayOneShot(a, Constant(10, 0.3f), 1.0f);
  mixer.PlayOneShot(b, Constant(10, 0.4f), 1.0f);
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.3f + 0.5f * 0.4f);

  // A shot's own gain scales it on top of its source's volume.
  mixer.PlayOneShot(b, Constant(10, 0.4f), 1.0f, 0.25f);
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.3f + 0.5f * 0.4f + 0.5f * 0.25f * 0.4f);

  // Sums past the limiter's knee bend towards full scale and never reach it.
  Mixer loud(kRate);
  const auto c = loud.AddSource(1.0f, 1.0f);
  for (int i = 0; i < 4; ++i)
    loud.PlayOneShot(c, Constant(10, 0.4f), 1.0f);
  const float high = Render(loud, 1)[0];
  EXPECT_GT(high, 0.99f);
  EXPECT_LT(high, 1.0f);
  for (int i = 0; i < 4; ++i)
    loud.PlayOneShot(c, Constant(10, -0.9f), 1.0f);
  const float low = Render(loud, 1)[0];
  EXPECT_LT(low, -0.99f);
  EXPECT_GT(low, -1.0f);
}

// The limiter: the identity up to its knee, then smooth (no kink, no step), rising all the
// way, odd, and within full scale however loud; a broken sample is silence.
TEST(Mixer, TheLimiterBendsOnlyAboveItsKnee) {
  EXPECT_EQ(Mixer::Limit(0.0f), 0.0f);
  EXPECT_EQ(Mixer::Limit(0.5f), 0.5f);
  EXPECT_EQ(Mixer::Limit(-Mixer::kLimiterKnee), -Mixer::kLimiterKnee);
  float before = 0.0f;
  for (int i = 1; i <= 4000; ++i) {
    const float x = static_cast<float>(i) * 0.001f;
    const float y = Mixer::Limit(x);
    EXPECT_LE(y, x);
    EXPECT_LE(y, 1.0f);
    EXPECT_GE(y, before) << x;
    EXPECT_LE(y - before, 0.001f + 1e-6f) << "a step at " << x;
    EXPECT_EQ(Mixer::Limit(-x), -y);
    before = y;
  }
  EXPECT_LE(Mixer::Limit(1e30f), 1.0f);
  EXPECT_EQ(Mixer::Limit(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Mixer, MusicLoopsOrEndsAndStops) {
  std::vector<float> ramp(100);
  // Starts at 1/200 rather than 0, so that Sounding counts the first sample too.
  for (std::size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = static_cast<float>(i + 1) / 200.0f;
  const AudioClip clip("music", ramp, kRate);

  Mixer mixer(kRate);
  const auto looping = mixer.AddSource(1.0f, 1.0f);
  mixer.PlayMusic(looping, clip, true);
  EXPECT_TRUE(mixer.IsMusicPlaying(looping));
  // Two and a half passes: the seams at 100 and 200 must neither skip nor repeat a sample.
  const auto out = Render(mixer, 250);
  for (std::size_t i = 0; i < out.size(); ++i)
    ASSERT_FLOAT_EQ(out[i], ramp[i % 100]) << i;
  EXPECT_TRUE(mixer.IsMusicPlaying(looping));
  mixer.StopMusic(looping);
  // Stopping shows at once, before the next Mix.
  EXPECT_FALSE(mixer.IsMusicPlaying(looping));
  EXPECT_EQ(Sounding(Render(mixer, 100)), 0u);

  const auto once = mixer.AddSource(1.0f, 1.0f);
  mixer.PlayMusic(once, clip, false);
  EXPECT_EQ(Sounding(Render(mixer, 60)), 60u);
  EXPECT_TRUE(mixer.IsMusicPlaying(once));
  // The clip's last 40 samples, then 20 frames of silence.
  EXPECT_EQ(Sounding(Render(mixer, 60)), 40u);
  EXPECT_FALSE(mixer.IsMusicPlaying(once));
  // Played again, it starts over.
  mixer.PlayMusic(once, clip, false);
  EXPECT_TRUE(mixer.IsMusicPlaying(once));
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], ramp[0]);
}

TEST(Mixer, RemovedSourceFallsSilentAndOldVoicesGiveWay) {
  Mixer mixer(kRate);
  const auto gone = mixer.AddSource(1.0f, 1.0f);
  const auto kept = mixer.AddSource(1.0f, 1.0f);
  mixer.PlayOneShot(gone, Constant(1000, 0.25f), 1.0f);
  mixer.PlayMusic(gone, Constant(1000, 0.25f), true);
  mixer.PlayOneShot(kept, Constant(1000, 0.125f), 1.0f);
  mixer.RemoveSource(gone);
  mixer.PlayOneShot(gone, Constant(1000, 0.25f), 1.0f);  // no longer a source: nothing
  EXPECT_FALSE(mixer.IsMusicPlaying(gone));
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.125f);

  // Past the voice limit the oldest voices stop first.
  Mixer crowded(kRate);
  const auto s = crowded.AddSource(1.0f, 1.0f);
  // The oldest voice is the only negative one: if it survived the kMaxVoices shots after it, the
  // sum would be far below the expected value. ShotsStarted still counts it.
  crowded.PlayOneShot(s, Constant(1000, -0.5f), 1.0f);
  for (std::size_t i = 0; i < Mixer::kMaxVoices; ++i)
    crowded.PlayOneShot(s, Constant(1000, 0.001f), 1.0f);
  EXPECT_NEAR(Render(crowded, 1)[0], 0.001f * Mixer::kMaxVoices, 1e-5f);
  EXPECT_EQ(crowded.ShotsStarted(), Mixer::kMaxVoices + 1);
}

// A pause is silence that holds its place: after it, music and shots carry on from the very
// sample they stopped at, at the volumes the sources had, including a change made meanwhile.
TEST(Mixer, PauseIsSilenceThatResumesWhereItStopped) {
  std::vector<float> ramp(4000);
  // Stays below 0.5, so music at full volume plus the 0.25 shot never reaches the clipping limit.
  for (std::size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = static_cast<float>(i) / 8000.0f;
  const AudioClip music("ramp", ramp, kRate);

  Mixer mixer(kRate);
  const auto musicSource = mixer.AddSource(0.5f, 1.0f);
  const auto shotSource = mixer.AddSource(1.0f, 1.0f);
  mixer.PlayMusic(musicSource, music, true);
  mixer.PlayOneShot(shotSource, Constant(2000, 0.25f), 1.0f);
  const auto before = Render(mixer, 1000);
  EXPECT_FLOAT_EQ(before[999], 0.5f * ramp[999] + 0.25f);

  mixer.SetPaused(true);
  EXPECT_TRUE(mixer.IsPaused());
  EXPECT_EQ(Sounding(Render(mixer, 50000)), 0u) << "paused, longer than both clips";
  mixer.SetVolume(musicSource, 1.0f);  // the player's change while paused still counts
  EXPECT_TRUE(mixer.IsMusicPlaying(musicSource));

  mixer.SetPaused(false);
  const auto after = Render(mixer, 1000);
  // Sample 1000 follows directly on the 999 heard before the pause, now at the volume set
  // meanwhile.
  EXPECT_FLOAT_EQ(after[0], ramp[1000] + 0.25f);
  EXPECT_FLOAT_EQ(after[999], ramp[1999] + 0.25f);
  // The shot's 2000 frames were used up as 1000 before the pause and 1000 after, which leaves the
  // music alone.
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], ramp[2000]) << "the shot ended after its own length";
}

}  // namespace
}  // namespace engine
