// The game's sounds, synthesised from short recipes on a thread of their own while the
// first screen is built and drawn, and the audio manager's clips and music. Notes are
// counted in semitones from A4 (3 is C5).
#include "scene/Sounds.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "game/fx/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/system/WorkerThread.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"

namespace toyswap {
namespace {

namespace synth = engine::synth;
using synth::Envelope;
using synth::Note;
using synth::NoteFrequency;
using synth::ToneRecipe;
using synth::Wave;

// Against clicks: every clip fades in and out over a few milliseconds.
constexpr float kEdgeFade = 0.004f;

std::vector<float> Finish(std::vector<float> samples, float peak) {
  synth::Normalize(samples, peak);
  synth::FadeIn(samples, kEdgeFade);
  synth::FadeOut(samples, kEdgeFade);
  return samples;
}

// A struck note: a quick attack that decays into a low ring, its overtone an octave up.
void Bell(std::vector<float>& mix, int note, float at, float seconds, float gain) {
  ToneRecipe body{
      .Frequency = NoteFrequency(note),
      .Seconds = seconds,
      .Shape = Wave::Sine,
      .Gain = gain,
      .Env = Envelope{
          .Attack = 0.004f, .Decay = seconds * 0.45f, .Sustain = 0.25f, .Release = seconds * 0.5f}};
  synth::MixInto(mix, synth::Tone(body), at);
  ToneRecipe shine = body;
  shine.Frequency = NoteFrequency(note + 12);
  shine.Shape = Wave::Triangle;
  shine.Gain = gain * 0.3f;
  shine.Env.Decay = seconds * 0.25f;
  shine.Env.Sustain = 0.1f;
  synth::MixInto(mix, synth::Tone(shine), at);
}

// "Win": C major climbing up to a ringing chord with a sparkle on top (about 1 s).
std::vector<float> WinJingle() {
  std::vector<float> mix;
  const std::array<int, 4> climb{3, 7, 10, 15};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < climb.size(); ++i)
    Bell(mix, climb[i], 0.09f * static_cast<float>(i), 0.3f, 0.8f);
  for (int note : {15, 19, 22})  // C6 E6 G6, held
    Bell(mix, note, 0.38f, 0.62f, 0.45f);
  Bell(mix, 27, 0.5f, 0.35f, 0.25f);  // C7
  Bell(mix, 34, 0.6f, 0.3f, 0.15f);   // G7
  return Finish(std::move(mix), GameSoundBank::kEffectPeak);
}

// "Lost": three soft falling notes, the last one sagging a little (about 1 s).
std::vector<float> LostPhrase() {
  std::vector<float> mix;
  const Envelope soft{.Attack = 0.03f, .Decay = 0.12f, .Sustain = 0.6f, .Release = 0.12f};
  ToneRecipe voice{.Seconds = 0.26f, .Shape = Wave::Triangle, .Gain = 0.7f, .Env = soft};
  voice.Frequency = NoteFrequency(-2);  // G4
  synth::MixInto(mix, synth::Tone(voice), 0.0f);
  voice.Frequency = NoteFrequency(-5);  // E4
  synth::MixInto(mix, synth::Tone(voice), 0.25f);
  voice.Frequency = NoteFrequency(-9);      // C4
  voice.EndFrequency = NoteFrequency(-11);  // down to B3
  voice.Seconds = 0.5f;
  voice.Env.Release = 0.3f;
  synth::MixInto(mix, synth::Tone(voice), 0.5f);
  // A quiet sine an octave below keeps it round.
  ToneRecipe under{.Frequency = NoteFrequency(-21),
                   .EndFrequency = NoteFrequency(-23),
                   .Seconds = 0.5f,
                   .Shape = Wave::Sine,
                   .Gain = 0.35f,
                   .Env = voice.Env};
  synth::MixInto(mix, synth::Tone(under), 0.5f);
  return Finish(std::move(mix), GameSoundBank::kEffectPeak);
}

// "Get": the coin's two quick high notes, B5 then E6.
std::vector<float> CoinChime() {
  std::vector<float> mix;
  Bell(mix, 14, 0.0f, 0.12f, 0.7f);
  Bell(mix, 19, 0.07f, 0.32f, 0.8f);
  return Finish(std::move(mix), GameSoundBank::kEffectPeak);
}

// "Click": a short soft tick, a falling blip with a breath of noise.
std::vector<float> Tick() {
  std::vector<float> mix;
  ToneRecipe blip{
      .Frequency = 1500.0f,
      .EndFrequency = 700.0f,
      .Seconds = 0.03f,
      .Shape = Wave::Sine,
      .Gain = 0.8f,
      .Env = Envelope{.Attack = 0.001f, .Decay = 0.012f, .Sustain = 0.2f, .Release = 0.012f}};
  synth::MixInto(mix, synth::Tone(blip), 0.0f);
  const synth::NoiseRecipe breath{
      .Seconds = 0.012f,
      .Gain = 0.25f,
      .Env = Envelope{.Attack = 0.001f, .Decay = 0.004f, .Sustain = 0.3f, .Release = 0.006f},
      .Smoothing = 0.6f,
      .Seed = 7};
  synth::MixInto(mix, synth::Noise(breath), 0.0f);
  return Finish(std::move(mix), GameSoundBank::kEffectPeak * 0.75f);
}

// The bubble pop: a round thump whose pitch drops fast, with a tiny snap at its start
// (80 ms). It has no high partials to alias when it is played faster.
std::vector<float> BubblePop() {
  std::vector<float> mix;
  ToneRecipe thump{
      .Frequency = 720.0f,
      .EndFrequency = 240.0f,
      .Seconds = 0.08f,
      .Shape = Wave::Sine,
      .Gain = 0.9f,
      .Env = Envelope{.Attack = 0.002f, .Decay = 0.035f, .Sustain = 0.25f, .Release = 0.035f}};
  synth::MixInto(mix, synth::Tone(thump), 0.0f);
  const synth::NoiseRecipe snap{
      .Seconds = 0.008f,
      .Gain = 0.3f,
      .Env = Envelope{.Attack = 0.0005f, .Decay = 0.003f, .Sustain = 0.2f, .Release = 0.004f},
      .Smoothing = 0.85f,
      .Seed = 11};
  synth::MixInto(mix, synth::Noise(snap), 0.0f);
  return Finish(std::move(mix), GameSoundBank::kEffectPeak);
}

// The background tune: eight bars at 90 beats a minute (21.3 s), C Am F G C Am Dm G, with
// a soft pad, a round bass and a bell-like tune on top. Every note ends inside the loop,
// so the end meets the beginning in silence.
std::vector<float> Tune() {
  constexpr float kBeat = 60.0f / 90.0f;
  constexpr int kBars = 8;
  struct Bar {
    std::array<int, 3> chord;
    std::array<int, 2> bass;
  };
  const std::array<Bar, kBars> bars{{
      {{-9, -5, -2}, {-21, -14}},    // C
      {{-12, -9, -5}, {-24, -17}},   // Am
      {{-16, -12, -9}, {-28, -21}},  // F
      {{-14, -10, -7}, {-26, -19}},  // G
      {{-9, -5, -2}, {-21, -14}},    // C
      {{-12, -9, -5}, {-24, -17}},   // Am
      {{-16, -12, -7}, {-19, -28}},  // Dm
      {{-14, -10, -7}, {-26, -19}},  // G
  }};
  // The tune, in beats; 99 is a rest.
  struct Step {
    int note;
    float beats;
  };
  const std::vector<Step> tune{
      {7, 1},  {10, 1}, {12, 1}, {10, 1},  // E G A G
      {7, 1},  {5, 1},  {3, 2},            // E D C-
      {0, 1},  {3, 1},  {5, 1},  {3, 1},   // A C D C
      {5, 2},  {7, 1},  {5, 1},            // D- E D
      {7, 1},  {10, 1}, {15, 1}, {10, 1},  // E G C G
      {12, 1}, {10, 1}, {7, 2},            // A G E-
      {5, 1},  {7, 1},  {10, 1}, {7, 1},   // D E G E
      {5, 2},  {3, 1},  {99, 1},           // D- C, rest
  };

  std::vector<float> mix;
  const ToneRecipe pad{
      .Shape = Wave::Triangle,
      .Gain = 0.1f,
      .Env = Envelope{.Attack = 0.35f, .Decay = 0.6f, .Sustain = 0.75f, .Release = 0.5f}};
  const ToneRecipe bass{
      .Shape = Wave::Sine,
      .Gain = 0.42f,
      .Env = Envelope{.Attack = 0.02f, .Decay = 0.4f, .Sustain = 0.45f, .Release = 0.25f}};
  for (int b = 0; b < kBars; ++b) {
    const float barStart = static_cast<float>(b) * 4.0f * kBeat;
    for (int note : bars[b].chord) {
      ToneRecipe r = pad;
      r.Frequency = NoteFrequency(note);
      r.Seconds = 4.0f * kBeat;
      synth::MixInto(mix, synth::Tone(r), barStart);
    }
    for (int half = 0; half < 2; ++half) {
      ToneRecipe r = bass;
      r.Frequency = NoteFrequency(bars[b].bass[half]);
      r.Seconds = 2.0f * kBeat;
      synth::MixInto(mix, synth::Tone(r), barStart + static_cast<float>(half) * 2.0f * kBeat);
    }
  }
  float at = 0.0f;
  for (const Step& s : tune) {
    const float seconds = s.beats * kBeat;
    if (s.note != 99) Bell(mix, s.note, at, seconds, 0.32f);
    at += seconds;
  }
  mix.resize(static_cast<std::size_t>(kBars * 4 * kBeat * synth::kRate), 0.0f);
  return Finish(std::move(mix), GameSoundBank::kMusicPeak);
}

// Starts the music on the scene's second frame, once the audio manager has given the music
// source its stored volume and the first frame has been drawn: that frame never waits for
// the sounds. On a machine with a core to spare they are long made by then; on one core
// the second frame waits for what is left. A fixed frame keeps scripted play the same
// from run to run whatever the worker's speed.
class MusicOnSecondFrame : public engine::Component {
 protected:
  void OnFrame(float) override {
    if (++frames_ < 2) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->EnsureSounds();
    if (auto* source = Object()->GetComponent<engine::AudioSource>()) source->Play();
    GetScene().Destroy(this);
  }

 private:
  int frames_ = 0;
};

// The process's one bank, made by a worker thread; whoever asks for it waits for that.
struct BankMaker {
  std::once_flag started;
  std::thread worker;
  std::mutex mutex;
  std::condition_variable made;
  std::optional<GameSoundBank> bank;  // set once, under the mutex, then never changed

  ~BankMaker() {
    if (worker.joinable()) worker.join();
  }

  void Make() {
    GameSoundBank sounds = MakeSoundBank();
    const std::lock_guard lock(mutex);
    bank.emplace(std::move(sounds));
    made.notify_all();
  }
};

BankMaker& Maker() {
  static BankMaker maker;
  return maker;
}

}  // namespace

GameSoundBank MakeSoundBank() {
  GameSoundBank bank;
  bank.Win = engine::AudioClip("Win", WinJingle());
  bank.Lost = engine::AudioClip("Lost", LostPhrase());
  bank.Get = engine::AudioClip("Get", CoinChime());
  bank.Click = engine::AudioClip("Click", Tick());
  bank.Pop = engine::AudioClip("Pop", BubblePop());
  bank.Music = engine::AudioClip("Tune", Tune());
  return bank;
}

void StartSoundBank() {
#if !defined(__EMSCRIPTEN__)
  BankMaker& maker = Maker();
  std::call_once(maker.started, [&maker] {
    maker.worker = std::thread([&maker] {
      engine::LowerThisThreadsPriority();  // yields to the game's thread on a shared core
      maker.Make();
    });
  });
#endif
}

const GameSoundBank& SoundBank() {
  BankMaker& maker = Maker();
#if defined(__EMSCRIPTEN__)
  // The page has one thread: the sounds are made at their first use, after the first frame.
  std::call_once(maker.started, [&maker] { maker.Make(); });
#else
  StartSoundBank();
#endif
  std::unique_lock lock(maker.mutex);
  maker.made.wait(lock, [&maker] { return maker.bank.has_value(); });
  return *maker.bank;
}

void InstallSounds(AudioManager& audio) {
  const GameSoundBank& bank = SoundBank();
  audio.GameSounds = {bank.Win, bank.Lost, bank.Get, bank.Click};
  audio.PopSound = bank.Pop;
  if (engine::AudioSource* music = audio.Music.Get()) {
    music->SetClip(bank.Music);
    music->SetLoop(true);
  }
}

void BuildSounds(SceneContext& ctx) {
  StartSoundBank();
  AudioManager& audio = *ctx.audio;
  audio.LoadSounds = [&audio] { InstallSounds(audio); };
  if (engine::AudioSource* music = audio.Music.Get())
    music->Object()->AddComponent<MusicOnSecondFrame>();
}

}  // namespace toyswap
