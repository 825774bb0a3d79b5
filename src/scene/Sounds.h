#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace toyswap {

// Every sound of the game, made in code from the recipes in Sounds.cpp (there are no sound
// files). "Win" is the loudest effect, at kWinPeak; the others peak at kEffectPeak or
// below, about 2.7 dB under it, so that three of them overlapping, over the music at its
// volume, stay below full scale; every clip starts and ends in silence.
struct GameSoundBank {
  static constexpr float kWinPeak = 0.3f;
  static constexpr float kEffectPeak = 0.22f;
  static constexpr float kMusicPeak = 0.8f;

  engine::AudioClip Win;    // "Win": a bright rising jingle
  engine::AudioClip Lost;   // "Lost": a soft falling phrase
  engine::AudioClip Get;    // "Get": a coin chime
  engine::AudioClip Click;  // "Click": a short soft tick
  engine::AudioClip Pop;    // the bubble pop, played at pitches 0.8 to 1.2
  // One clip for each event a player causes (their names are in game/fx/SoundNames.h).
  engine::AudioClip Press, Drop, Land, Swap, Refuse, Coins, Turn, Done, Tab, Pick;
  engine::AudioClip Music;  // the calm background tune, made to loop

  // The event clips, in the order the bank makes them.
  std::array<engine::AudioClip*, 10> Events() {
    return {&Press, &Drop, &Land, &Swap, &Refuse, &Coins, &Turn, &Done, &Tab, &Pick};
  }
  std::array<const engine::AudioClip*, 10> Events() const {
    return {&Press, &Drop, &Land, &Swap, &Refuse, &Coins, &Turn, &Done, &Tab, &Pick};
  }
};

// The making of the bank, a sound at a time: each Step mixes the next sound into the clip
// being made, or finishes that clip, and says how many samples it made (the work it did).
// The recipes are fixed and use no clock or unseeded randomness: however the steps are
// spread, the clips come out the same to the bit.
class SoundBankJob {
 public:
  SoundBankJob();
  ~SoundBankJob();
  SoundBankJob(SoundBankJob&&) noexcept;
  SoundBankJob& operator=(SoundBankJob&&) noexcept;

  bool Done() const;
  std::size_t Step();
  // Steps until `samples` samples are made or the job is done; the samples made.
  std::size_t StepFor(std::size_t samples);
  // The bank, made to the end first.
  GameSoundBank Take() &&;

 private:
  struct Scores;
  std::unique_ptr<Scores> scores_;
  std::size_t clip_ = 0, part_ = 0;
  std::vector<float> mix_;
  std::vector<engine::AudioClip> made_;
};

// Synthesises every sound on the calling thread, at once.
GameSoundBank MakeSoundBank();

// How much of the bank a frame makes where the scene makes it itself: about three seconds
// of sound, a few milliseconds on a slow phone.
inline constexpr std::size_t kSoundSamplesPerFrame = std::size_t{1} << 17;

// The process's bank, made once (the samples are immutable and shared). Where the
// platform's workers have threads (engine::WorkerThread::HasThreads), StartSoundBank
// begins making it on one at a low priority and returns at once, and SoundBank waits until
// it is made. Where they have none (the page), the scene makes it a share at a time
// (MakeSoundsFor, once a frame), and a SoundBank asked for before the last share makes
// the rest there and then.
void StartSoundBank();
// Makes up to `samples` more of the bank on this thread when no worker makes it; true once
// the bank is made, or when a worker makes it (SoundBank then waits for the worker).
bool MakeSoundsFor(std::size_t samples);
const GameSoundBank& SoundBank();
// Whether SoundBank would return without making anything on this thread: the bank is made,
// or a worker makes it (SoundBank then waits for the worker).
bool SoundBankReady();

// How the scene's frames meet a bank that a worker is still making. FixedFrame (the
// default: headless play and the tests, which step game time): the music starts on the
// scene's second frame, waiting for the worker if it must, and an effect asked for earlier
// waits too, so that every run sounds the same. NeverWait (the window, whose frames follow
// the real clock): no frame waits for the worker; the music starts on the first frame from
// the second on that finds the bank made, and an effect asked for before then is not heard,
// as on the page. Where the scene makes the bank itself, both are the page's way.
enum class SoundTiming { FixedFrame, NeverWait };
void SetSoundTiming(SoundTiming timing);

class AudioManager;
// Hands the bank's clips to the audio manager and the music to its music source, waiting
// for a worker that is still making them (with SoundTiming::FixedFrame); false, handing
// nothing, where the bank is not made yet and no frame is to wait for it.
bool InstallSounds(AudioManager& audio);

}  // namespace toyswap
