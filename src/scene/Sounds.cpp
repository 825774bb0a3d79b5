// The game's sounds, synthesised from short recipes while the first screen is built and
// drawn (on a worker, or a share a frame where the platform has no threads for one), and
// the audio manager's clips and music. Notes are counted in semitones from A4 (3 is C5).
#include "scene/Sounds.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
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

// A clip written down before it is made: its sounds, each with where it starts, mixed in
// the order they were added, and the level the mix is brought to. Writing one down costs
// next to nothing; mixing it is the work, done a sound at a time (see SoundBankJob).
struct Score {
  explicit Score(const char* clipName, float level = GameSoundBank::kEffectPeak,
                 std::size_t length = 0)
      : name(clipName), peak(level), frames(length) {}

  const char* name;
  float peak;
  std::size_t frames;  // the clip's length when it is fixed (the tune loops), else 0
  struct Part {
    std::variant<ToneRecipe, synth::NoiseRecipe> sound;
    float at = 0.0f;
  };
  std::vector<Part> parts;

  void Add(const ToneRecipe& tone, float at) { parts.push_back({tone, at}); }
  void Add(const synth::NoiseRecipe& noise, float at) { parts.push_back({noise, at}); }
};

// A struck note: a quick attack that decays into a low ring, its overtone an octave up.
void Bell(Score& score, int note, float at, float seconds, float gain) {
  ToneRecipe body{
      .Frequency = NoteFrequency(note),
      .Seconds = seconds,
      .Shape = Wave::Sine,
      .Gain = gain,
      .Env = Envelope{
          .Attack = 0.004f, .Decay = seconds * 0.45f, .Sustain = 0.25f, .Release = seconds * 0.5f}};
  score.Add(body, at);
  ToneRecipe shine = body;
  shine.Frequency = NoteFrequency(note + 12);
  shine.Shape = Wave::Triangle;
  shine.Gain = gain * 0.3f;
  shine.Env.Decay = seconds * 0.25f;
  shine.Env.Sustain = 0.1f;
  score.Add(shine, at);
}

// "Win": C major climbing up to a ringing chord with a sparkle on top (about 1 s).
Score WinJingle() {
  Score score("Win", GameSoundBank::kWinPeak);
  const std::array<int, 4> climb{3, 7, 10, 15};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < climb.size(); ++i)
    Bell(score, climb[i], 0.09f * static_cast<float>(i), 0.3f, 0.8f);
  for (int note : {15, 19, 22})  // C6 E6 G6, held
    Bell(score, note, 0.38f, 0.62f, 0.45f);
  Bell(score, 27, 0.5f, 0.35f, 0.25f);  // C7
  Bell(score, 34, 0.6f, 0.3f, 0.15f);   // G7
  return score;
}

// "Lost": three soft falling notes, the last one sagging a little (about 1 s).
Score LostPhrase() {
  Score score("Lost", GameSoundBank::kEffectPeak * 0.86f);  // a good 1.5 dB under "Win"
  const Envelope soft{.Attack = 0.03f, .Decay = 0.12f, .Sustain = 0.6f, .Release = 0.12f};
  ToneRecipe voice{.Seconds = 0.26f, .Shape = Wave::Triangle, .Gain = 0.7f, .Env = soft};
  voice.Frequency = NoteFrequency(-2);  // G4
  score.Add(voice, 0.0f);
  voice.Frequency = NoteFrequency(-5);  // E4
  score.Add(voice, 0.25f);
  voice.Frequency = NoteFrequency(-9);      // C4
  voice.EndFrequency = NoteFrequency(-11);  // down to B3
  voice.Seconds = 0.5f;
  voice.Env.Release = 0.3f;
  score.Add(voice, 0.5f);
  // A quiet sine an octave below keeps it round.
  ToneRecipe under{.Frequency = NoteFrequency(-21),
                   .EndFrequency = NoteFrequency(-23),
                   .Seconds = 0.5f,
                   .Shape = Wave::Sine,
                   .Gain = 0.35f,
                   .Env = voice.Env};
  score.Add(under, 0.5f);
  return score;
}

// "Get": the coin's two quick high notes, B5 then E6.
Score CoinChime() {
  Score score("Get");
  Bell(score, 14, 0.0f, 0.12f, 0.7f);
  Bell(score, 19, 0.07f, 0.32f, 0.8f);
  return score;
}

// "Click": a short soft tick, a falling blip with a breath of noise.
Score Tick() {
  Score score("Click", GameSoundBank::kEffectPeak * 0.75f);
  ToneRecipe blip{
      .Frequency = 1500.0f,
      .EndFrequency = 700.0f,
      .Seconds = 0.03f,
      .Shape = Wave::Sine,
      .Gain = 0.8f,
      .Env = Envelope{.Attack = 0.001f, .Decay = 0.012f, .Sustain = 0.2f, .Release = 0.012f}};
  score.Add(blip, 0.0f);
  const synth::NoiseRecipe breath{
      .Seconds = 0.012f,
      .Gain = 0.25f,
      .Env = Envelope{.Attack = 0.001f, .Decay = 0.004f, .Sustain = 0.3f, .Release = 0.006f},
      .Smoothing = 0.6f,
      .Seed = 7};
  score.Add(breath, 0.0f);
  return score;
}

// The bubble pop: a round thump whose pitch drops fast, with a tiny snap at its start
// (80 ms). It has no high partials to alias when it is played faster.
Score BubblePop() {
  Score score("Pop");
  ToneRecipe thump{
      .Frequency = 720.0f,
      .EndFrequency = 240.0f,
      .Seconds = 0.08f,
      .Shape = Wave::Sine,
      .Gain = 0.9f,
      .Env = Envelope{.Attack = 0.002f, .Decay = 0.035f, .Sustain = 0.25f, .Release = 0.035f}};
  score.Add(thump, 0.0f);
  const synth::NoiseRecipe snap{
      .Seconds = 0.008f,
      .Gain = 0.3f,
      .Env = Envelope{.Attack = 0.0005f, .Decay = 0.003f, .Sustain = 0.2f, .Release = 0.004f},
      .Smoothing = 0.85f,
      .Seed = 11};
  score.Add(snap, 0.0f);
  return score;
}

// --- The table's, the reward's and the pop board's sounds --------------------------------
// Short and each its own shape, from the same bells, blips and soft noise as the rest.

// A table button touched: a round wooden knock, lower and fuller than the click.
Score Knock() {
  Score score("Press", GameSoundBank::kEffectPeak * 0.8f);
  ToneRecipe knock{
      .Frequency = 560.0f,
      .EndFrequency = 300.0f,
      .Seconds = 0.07f,
      .Shape = Wave::Sine,
      .Gain = 0.9f,
      .Env = Envelope{.Attack = 0.001f, .Decay = 0.03f, .Sustain = 0.3f, .Release = 0.03f}};
  score.Add(knock, 0.0f);
  ToneRecipe body = knock;
  body.Frequency = 1120.0f;
  body.EndFrequency = 900.0f;
  body.Seconds = 0.03f;
  body.Shape = Wave::Triangle;
  body.Gain = 0.25f;
  score.Add(body, 0.0f);
  const synth::NoiseRecipe tap{
      .Seconds = 0.01f,
      .Gain = 0.3f,
      .Env = Envelope{.Attack = 0.0005f, .Decay = 0.004f, .Sustain = 0.2f, .Release = 0.005f},
      .Smoothing = 0.5f,
      .Seed = 17};
  score.Add(tap, 0.0f);
  return score;
}

// A toy put down on the table: a soft thud under a bright plink (G5).
Score Plunk() {
  Score score("Drop");
  ToneRecipe thud{
      .Frequency = 260.0f,
      .EndFrequency = 110.0f,
      .Seconds = 0.12f,
      .Shape = Wave::Sine,
      .Gain = 0.9f,
      .Env = Envelope{.Attack = 0.002f, .Decay = 0.05f, .Sustain = 0.3f, .Release = 0.06f}};
  score.Add(thud, 0.0f);
  Bell(score, 10, 0.01f, 0.16f, 0.45f);
  return score;
}

// The bot's toy coming down: a falling whistle that ends in a thud and a low plink (D5).
Score Landing() {
  Score score("Land");
  ToneRecipe whistle{
      .Frequency = NoteFrequency(22),
      .EndFrequency = NoteFrequency(10),
      .Seconds = 0.12f,
      .Shape = Wave::Triangle,
      .Gain = 0.22f,
      .Env = Envelope{.Attack = 0.03f, .Decay = 0.05f, .Sustain = 0.7f, .Release = 0.03f}};
  score.Add(whistle, 0.0f);
  ToneRecipe thud{
      .Frequency = 200.0f,
      .EndFrequency = 90.0f,
      .Seconds = 0.13f,
      .Shape = Wave::Sine,
      .Gain = 0.9f,
      .Env = Envelope{.Attack = 0.002f, .Decay = 0.05f, .Sustain = 0.3f, .Release = 0.06f}};
  score.Add(thud, 0.12f);
  Bell(score, 5, 0.125f, 0.14f, 0.35f);
  return score;
}

// The piles change sides: a breath of air rising as they step aside, and falling as they
// take each other's place, over a glide up and down (0.8 s, the swap's own length).
Score Whoosh() {
  Score score("Swap", GameSoundBank::kEffectPeak * 0.9f);
  for (int leg = 0; leg < 2; ++leg) {
    const float at = 0.4f * static_cast<float>(leg);
    const synth::NoiseRecipe air{
        .Seconds = 0.38f,
        .Gain = 0.5f,
        .Env = Envelope{.Attack = 0.16f, .Decay = 0.12f, .Sustain = 0.5f, .Release = 0.1f},
        .Smoothing = leg == 0 ? 0.82f : 0.9f,
        .Seed = 23u + static_cast<std::uint64_t>(leg)};
    score.Add(air, at);
    ToneRecipe glide{
        .Frequency = leg == 0 ? 330.0f : 660.0f,
        .EndFrequency = leg == 0 ? 660.0f : 392.0f,
        .Seconds = 0.36f,
        .Shape = Wave::Sine,
        .Gain = 0.35f,
        .Env = Envelope{.Attack = 0.12f, .Decay = 0.1f, .Sustain = 0.6f, .Release = 0.12f}};
    score.Add(glide, at);
  }
  Bell(score, 15, 0.76f, 0.2f, 0.4f);  // C6: in place
  return score;
}

// The bot's "No way!": a grumbling "uh-uh", two low buzzy notes, the second lower.
Score UhUh() {
  Score score("Refuse", GameSoundBank::kEffectPeak * 0.85f);
  const Envelope env{.Attack = 0.01f, .Decay = 0.05f, .Sustain = 0.7f, .Release = 0.05f};
  for (int i = 0; i < 2; ++i) {
    const float at = 0.16f * static_cast<float>(i);
    const int note = i == 0 ? -5 : -9;  // E4, C4
    ToneRecipe voice{.Frequency = NoteFrequency(note),
                     .EndFrequency = NoteFrequency(note - 1),
                     .Seconds = i == 0 ? 0.12f : 0.2f,
                     .Shape = Wave::Triangle,
                     .Gain = 0.7f,
                     .Env = env};
    score.Add(voice, at);
    ToneRecipe buzz = voice;
    buzz.Shape = Wave::Saw;
    buzz.Gain = 0.18f;
    score.Add(buzz, at);
  }
  return score;
}

// Coins paid into the counter: a quick shower of coin pings climbing up (0.55 s).
Score CoinShower() {
  Score score("Coins");
  const std::array<int, 7> pings{14, 17, 19, 21, 22, 24, 26};  // B5 D6 E6 F#6 G6 A6 B6
  for (std::size_t i = 0; i < pings.size(); ++i)
    Bell(score, pings[i], 0.055f * static_cast<float>(i), 0.16f, i % 2 == 0 ? 0.6f : 0.45f);
  return score;
}

// A pop board turning over: a soft flap of air with a falling tone.
Score Flip() {
  Score score("Turn", GameSoundBank::kEffectPeak * 0.8f);
  const synth::NoiseRecipe air{
      .Seconds = 0.22f,
      .Gain = 0.5f,
      .Env = Envelope{.Attack = 0.05f, .Decay = 0.08f, .Sustain = 0.4f, .Release = 0.08f},
      .Smoothing = 0.88f,
      .Seed = 31};
  score.Add(air, 0.0f);
  ToneRecipe fall{
      .Frequency = 620.0f,
      .EndFrequency = 260.0f,
      .Seconds = 0.2f,
      .Shape = Wave::Sine,
      .Gain = 0.4f,
      .Env = Envelope{.Attack = 0.02f, .Decay = 0.08f, .Sustain = 0.5f, .Release = 0.08f}};
  score.Add(fall, 0.02f);
  return score;
}

// A pop board popped to its last bubble: a short cheer, G5 C6 E6 G6 up quickly to a ring
// (0.6 s, smaller than the win's).
Score Cheer() {
  Score score("Done");
  const std::array<int, 4> up{10, 15, 19, 22};
  for (std::size_t i = 0; i < up.size(); ++i)
    Bell(score, up[i], 0.07f * static_cast<float>(i), 0.22f, 0.7f);
  Bell(score, 27, 0.28f, 0.3f, 0.3f);  // C7
  return score;
}

// A shelf tab switched: two tiny rising ticks, a page turned.
Score TabFlick() {
  Score score("Tab", GameSoundBank::kEffectPeak * 0.75f);
  for (int i = 0; i < 2; ++i) {
    ToneRecipe tick{
        .Frequency = i == 0 ? 900.0f : 1350.0f,
        .EndFrequency = i == 0 ? 1100.0f : 1600.0f,
        .Seconds = 0.025f,
        .Shape = Wave::Sine,
        .Gain = 0.8f,
        .Env = Envelope{.Attack = 0.001f, .Decay = 0.01f, .Sustain = 0.3f, .Release = 0.01f}};
    score.Add(tick, 0.035f * static_cast<float>(i));
  }
  return score;
}

// An owned pop board picked: a round bloop sliding up, and a bubble's plink (E6).
Score Bloop() {
  Score score("Pick", GameSoundBank::kEffectPeak * 0.85f);
  ToneRecipe bloop{
      .Frequency = 330.0f,
      .EndFrequency = 880.0f,
      .Seconds = 0.1f,
      .Shape = Wave::Sine,
      .Gain = 0.8f,
      .Env = Envelope{.Attack = 0.004f, .Decay = 0.04f, .Sustain = 0.6f, .Release = 0.04f}};
  score.Add(bloop, 0.0f);
  Bell(score, 19, 0.08f, 0.14f, 0.4f);
  return score;
}

// The background tune: eight bars at 90 beats a minute (21.3 s), C Am F G C Am Dm G, with
// a soft pad, a round bass and a bell-like tune on top. Every note ends inside the loop,
// so the end meets the beginning in silence.
Score Tune() {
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

  Score score("Tune", GameSoundBank::kMusicPeak,
              static_cast<std::size_t>(kBars * 4 * kBeat * synth::kRate));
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
      score.Add(r, barStart);
    }
    for (int half = 0; half < 2; ++half) {
      ToneRecipe r = bass;
      r.Frequency = NoteFrequency(bars[b].bass[half]);
      r.Seconds = 2.0f * kBeat;
      score.Add(r, barStart + static_cast<float>(half) * 2.0f * kBeat);
    }
  }
  float at = 0.0f;
  for (const Step& s : tune) {
    const float seconds = s.beats * kBeat;
    if (s.note != 99) Bell(score, s.note, at, seconds, 0.32f);
    at += seconds;
  }
  return score;
}

// The bank's clips in the order the job makes them: the effects first (the player may ask
// for one early), the long tune last.
std::vector<Score> AllScores() {
  std::vector<Score> scores;
  scores.push_back(WinJingle());
  scores.push_back(LostPhrase());
  scores.push_back(CoinChime());
  scores.push_back(Tick());
  scores.push_back(BubblePop());
  scores.push_back(Knock());
  scores.push_back(Plunk());
  scores.push_back(Landing());
  scores.push_back(Whoosh());
  scores.push_back(UhUh());
  scores.push_back(CoinShower());
  scores.push_back(Flip());
  scores.push_back(Cheer());
  scores.push_back(TabFlick());
  scores.push_back(Bloop());
  scores.push_back(Tune());
  return scores;
}

}  // namespace

struct SoundBankJob::Scores {
  std::vector<Score> list;
};

SoundBankJob::SoundBankJob() : scores_(std::make_unique<Scores>(Scores{AllScores()})) {}
SoundBankJob::~SoundBankJob() = default;
SoundBankJob::SoundBankJob(SoundBankJob&&) noexcept = default;
SoundBankJob& SoundBankJob::operator=(SoundBankJob&&) noexcept = default;

bool SoundBankJob::Done() const {
  return clip_ == scores_->list.size();
}

std::size_t SoundBankJob::Step() {
  if (Done()) return 0;
  const Score& score = scores_->list[clip_];
  if (part_ == 0 && score.frames > 0) mix_.reserve(score.frames);  // one allocation, not many
  if (part_ < score.parts.size()) {
    const Score::Part& part = score.parts[part_++];
    const std::vector<float> sound = std::visit(
        [](const auto& recipe) {
          if constexpr (std::is_same_v<std::decay_t<decltype(recipe)>, ToneRecipe>)
            return synth::Tone(recipe);
          else
            return synth::Noise(recipe);
        },
        part.sound);
    synth::MixInto(mix_, sound, part.at);
    return sound.size();
  }
  // Every sound is in: the clip is cut to its length, levelled and given its quiet edges.
  if (score.frames > 0) mix_.resize(score.frames, 0.0f);
  synth::Normalize(mix_, score.peak);
  synth::FadeIn(mix_, kEdgeFade);
  synth::FadeOut(mix_, kEdgeFade);
  const std::size_t samples = mix_.size();
  made_.emplace_back(score.name, std::exchange(mix_, {}));
  ++clip_;
  part_ = 0;
  return samples;
}

std::size_t SoundBankJob::StepFor(std::size_t samples) {
  std::size_t made = 0;
  while (!Done() && made < samples)
    made += Step();
  return made;
}

GameSoundBank SoundBankJob::Take() && {
  while (!Done())
    Step();
  GameSoundBank bank;
  bank.Win = std::move(made_[0]);
  bank.Lost = std::move(made_[1]);
  bank.Get = std::move(made_[2]);
  bank.Click = std::move(made_[3]);
  bank.Pop = std::move(made_[4]);
  std::size_t next = 5;
  for (engine::AudioClip* clip : bank.Events())
    *clip = std::move(made_[next++]);
  bank.Music = std::move(made_[next]);
  made_.clear();
  return bank;
}

namespace {

// Starts the music once the first frame has been drawn: that frame never waits for the
// sounds. Where a worker makes them, the music starts on the scene's second frame with
// SoundTiming::FixedFrame: on a machine with a core to spare they are long made by then,
// on one core that frame waits for what is left, and a fixed frame keeps scripted play the
// same from run to run whatever the worker's speed; with NeverWait, on the first frame from
// the second on that finds them made. Where the scene makes them itself, every frame from
// the second on makes a share, and the music starts on the frame that makes the last.
class MusicWhenMade : public engine::Component {
 protected:
  void OnFrame(float) override {
    if (++frames_ < 2 || !MakeSoundsFor(kSoundSamplesPerFrame)) return;
    if (AudioManager* audio = AudioManager::Instance()) {
      audio->EnsureSounds();
      if (audio->LoadSounds) return;  // not made yet, and not waited for: next frame
    }
    if (auto* source = Object()->GetComponent<engine::AudioSource>()) source->Play();
    GetScene().Destroy(this);
  }

 private:
  int frames_ = 0;
};

// The process's one bank and the job that makes it. Where the platform's workers have
// threads of their own, the job runs on one from the first StartSoundBank, and only that
// thread touches the job; otherwise the main thread steps it, under the mutex.
struct BankMaker {
  std::once_flag starting;
  std::mutex mutex;
  std::condition_variable published;
  bool onWorker = false;          // the worker has the job
  std::atomic<bool> made{false};  // the bank is published: read without the mutex
  SoundBankJob job;
  std::optional<GameSoundBank> bank;      // set once, under the mutex, then never changed
  engine::WorkerThread worker{"sounds"};  // last: joined before the rest goes

  // Under the mutex: the bank is there for whoever waits for it.
  void Publish(GameSoundBank sounds) {
    bank.emplace(std::move(sounds));
    made.store(true, std::memory_order_release);
    published.notify_all();
  }
};

std::atomic<SoundTiming> gTiming{SoundTiming::FixedFrame};

BankMaker& Maker() {
  static BankMaker maker;
  return maker;
}

}  // namespace

GameSoundBank MakeSoundBank() {
  return SoundBankJob().Take();
}

void StartSoundBank() {
  BankMaker& maker = Maker();
  std::call_once(maker.starting, [&maker] {
    if (!engine::WorkerThread::HasThreads()) return;
    {
      const std::lock_guard lock(maker.mutex);
      maker.onWorker = true;
    }
    maker.worker.Post([&maker] {
      engine::LowerThisThreadsPriority();  // yields to the game's thread on a shared core
      GameSoundBank sounds = std::move(maker.job).Take();  // made outside the mutex
      const std::lock_guard lock(maker.mutex);
      maker.Publish(std::move(sounds));
    });
  });
}

bool MakeSoundsFor(std::size_t samples) {
  StartSoundBank();
  BankMaker& maker = Maker();
  std::unique_lock lock(maker.mutex);
  if (maker.onWorker || maker.bank) return true;
  maker.job.StepFor(samples);
  if (!maker.job.Done()) return false;
  maker.Publish(std::move(maker.job).Take());
  return true;
}

const GameSoundBank& SoundBank() {
  StartSoundBank();
  BankMaker& maker = Maker();
  std::unique_lock lock(maker.mutex);
  // Without a worker, whatever is left is made here and now.
  if (!maker.onWorker && !maker.bank) maker.Publish(std::move(maker.job).Take());
  maker.published.wait(lock, [&maker] { return maker.bank.has_value(); });
  return *maker.bank;
}

bool SoundBankReady() {
  StartSoundBank();
  BankMaker& maker = Maker();
  const std::lock_guard lock(maker.mutex);
  return maker.onWorker || maker.bank.has_value();
}

void SetSoundTiming(SoundTiming timing) {
  gTiming.store(timing, std::memory_order_relaxed);
}

bool InstallSounds(AudioManager& audio) {
  // Where the scene makes the bank a share a frame, no frame waits for what is left; nor,
  // when asked, for a worker still making it.
  if (!SoundBankReady()) return false;
  if (gTiming.load(std::memory_order_relaxed) == SoundTiming::NeverWait &&
      !Maker().made.load(std::memory_order_acquire)) {
    return false;
  }
  const GameSoundBank& bank = SoundBank();
  audio.GameSounds = {bank.Win, bank.Lost, bank.Get, bank.Click};
  for (const engine::AudioClip* clip : bank.Events())
    audio.GameSounds.push_back(*clip);
  audio.PopSound = bank.Pop;
  if (engine::AudioSource* music = audio.Music.Get()) {
    music->SetClip(bank.Music);
    music->SetLoop(true);
  }
  return true;
}

void BuildSounds(SceneContext& ctx) {
  StartSoundBank();
  AudioManager& audio = *ctx.audio;
  audio.LoadSounds = [&audio] { return InstallSounds(audio); };
  if (engine::AudioSource* music = audio.Music.Get())
    music->Object()->AddComponent<MusicWhenMade>();
}

}  // namespace toyswap
