// The game in the background and back, driven through the life cycle the window and the
// page use: the window's own events go in, and the test plays the clock.
#include "platform/lifecycle/LifeCycle.h"

#include "game/fx/AudioManager.h"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StateDump.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerDevice.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/input/TextInput.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/ScreenHitCenter.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using engine::WindowChange;
using testing_support::GameFixture;

constexpr double kFrame = 1.0 / 60.0;
constexpr engine::Vec2 kWindow{1080.0f, 1920.0f};  // the window at the reference size

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// A finger touching or leaving the glass at a point in reference pixels.
SDL_Event FingerEvent(Uint32 type, engine::Vec2 at) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 3;
  e.tfinger.x = at.x / kWindow.x;
  e.tfinger.y = (kWindow.y - at.y) / kWindow.y;
  return e;
}

// Lives in the game's scene and notes what game time does to it: the frames it sees and
// their times, a linear tween over 10 s and a routine ticking every 0.5 s.
class TimeProbe : public engine::Component {
 public:
  std::vector<float> dts;
  float tweened = 0.0f;
  int ticks = 0;

 protected:
  void OnStart() override {
    engine::TweenFloat(
        engine::Ref<engine::SceneEntity>(this), [this] { return tweened; },
        [this](float v) { tweened = v; }, 10.0f, 10.0f)
        .SetEase(engine::Ease::Linear);
    StartRoutine(Tick());
  }
  void OnFrame(float dt) override { dts.push_back(dt); }

 private:
  engine::Routine Tick() {
    for (;;) {
      co_await engine::WaitSeconds{0.5f};
      ++ticks;
    }
  }
};

struct LifeRig {
  LifeRig() {
    game.AcceptConsent();
    probe = scene.CreateObject("TimeProbe")->AddComponent<TimeProbe>();
    // The game's own music stops, so that the rig's hum is all there is to hear.
    if (engine::AudioSource* own = AudioManager::Instance()->Music.Get()) own->Stop();
    music = mixer.AddSource(0.5f, 1.0f);
    mixer.PlayMusic(music, engine::AudioClip("hum", std::vector<float>(4410, 0.5f), 44100), true);
    feed.SetWindowSize(kWindow);
  }
  // An event as the window's loop hands it on: to the life cycle, then to the input feed.
  bool Feed(const SDL_Event& ev) {
    const bool ours = life.Handle(ev);
    feed.Handle(ev);
    return ours;
  }
  // The window's loop: one pass, the clock moving by one display frame first.
  bool Pass() {
    now += kFrame;
    return life.Frame();
  }
  float Loudest() {
    std::vector<float> out(2048, 1.0f);
    mixer.Mix(out.data(), out.size());
    float loudest = 0.0f;
    for (float s : out)
      loudest = std::max(loudest, s < 0 ? -s : s);
    return loudest;
  }

  GameFixture game;
  engine::Scene& scene = game.GetScene();
  engine::Mixer& mixer = scene.Get<engine::AudioSystem>().GetMixer();
  engine::Mixer::SourceId music = 0;
  TimeProbe* probe = nullptr;
  double now = 100.0;
  engine::LifeCycle life{scene, [this] { return now; }};
  engine::SdlInputFeed feed{scene.Get<engine::PointerDevice>(), scene.Get<engine::TextInput>(),
                            [](engine::Vec2 p) {
                              return engine::Vec2{p.x, kWindow.y - p.y};
                            }};
};

TEST(LifeCycle, HiddenOrMinimizedTheGamePausesAndComesBackWithoutAJump) {
  struct Case {
    const char* name;
    std::vector<Uint8> away;  // the events that take the window away, in order
    std::vector<Uint8> back;
  };
  const Case cases[] = {
      {"hidden and shown", {SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT_SHOWN}},
      {"minimized and restored", {SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_RESTORED}},
      {"minimized and hidden, shown then restored",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN},
       {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}},
      {"minimized, back with only the focus",
       {SDL_WINDOWEVENT_MINIMIZED},
       {SDL_WINDOWEVENT_FOCUS_GAINED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LifeRig rig;
    for (int i = 0; i < 30; ++i)
      ASSERT_TRUE(rig.Pass());
    EXPECT_FLOAT_EQ(rig.Loudest(), 0.25f);

    // A finger on the trade button, and a change not yet flushed, as the window goes.
    const engine::GameObject* button = rig.scene.Find("TradeModeButton");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at = engine::ScreenHitCenter(button).value();
    auto& device = rig.scene.Get<engine::PointerDevice>();
    rig.Feed(FingerEvent(SDL_FINGERDOWN, at));
    ASSERT_TRUE(rig.Pass());
    ASSERT_TRUE(device.Primary().IsDown());
    rig.Loudest();  // the touch's click, heard out: what sounds from here on is the hum
    rig.game.Store().SetInt("LifeProbe", 7);
    const int flushes = rig.game.Store().FlushCount();

    const std::uint64_t frames = rig.scene.FrameCount();
    const double time = rig.scene.Time();
    const std::size_t seen = rig.probe->dts.size();
    const float tweened = rig.probe->tweened;
    const int ticks = rig.probe->ticks;
    AudioManager& audio = *AudioManager::Instance();
    const float musicVolume = audio.Music.Get()->Volume();
    const float effectsVolume = audio.EffectsSource()->Volume();

    for (std::size_t i = 0; i < c.away.size(); ++i) {
      EXPECT_TRUE(rig.Feed(WindowEvent(c.away[i])));
      EXPECT_EQ(rig.life.Paused(),
                i + 1 == c.away.size() || c.away[i] != SDL_WINDOWEVENT_FOCUS_LOST);
    }
    EXPECT_TRUE(rig.life.Paused());
    EXPECT_EQ(rig.game.Store().FlushCount(), flushes + 1) << "flushed once, as it went";
    EXPECT_FALSE(rig.game.Store().HasUnflushedChanges());
    EXPECT_EQ(rig.game.NextRunStore()->GetInt("LifeProbe"), 7);
    EXPECT_TRUE(rig.scene.Get<engine::AudioSystem>().IsPaused());

    // Half a minute away: the loop waits, nothing steps, nothing sounds.
    for (int i = 0; i < 5; ++i) {
      rig.now += 6.0;
      EXPECT_FALSE(rig.life.Frame());
      EXPECT_EQ(rig.Loudest(), 0.0f);
    }
    EXPECT_EQ(rig.scene.FrameCount(), frames);
    EXPECT_EQ(rig.probe->dts.size(), seen);

    for (const Uint8 what : c.back)
      EXPECT_TRUE(rig.Feed(WindowEvent(what)));
    EXPECT_FALSE(rig.life.Paused());
    EXPECT_FALSE(rig.scene.Get<engine::AudioSystem>().IsPaused());
    EXPECT_FLOAT_EQ(rig.Loudest(), 0.25f) << "the hum at its source's own volume";
    EXPECT_EQ(audio.Music.Get()->Volume(), musicVolume);
    EXPECT_EQ(audio.EffectsSource()->Volume(), effectsVolume);

    // The first frame back is one display frame long; the tween and the routine move on
    // by that much only.
    ASSERT_TRUE(rig.Pass());
    EXPECT_NEAR(rig.probe->dts.back(), kFrame, 1e-6);
    EXPECT_NEAR(rig.scene.Time() - time, kFrame, 1e-6);
    EXPECT_NEAR(rig.probe->tweened - tweened, kFrame, 1e-4);
    EXPECT_EQ(rig.probe->ticks, ticks);

    // The finger held as the window went is no longer pressed, and its late lift clicks
    // nothing: the menu stays.
    EXPECT_FALSE(device.Primary().IsDown());
    rig.Feed(FingerEvent(SDL_FINGERUP, at));
    for (int i = 0; i < 60; ++i)
      ASSERT_TRUE(rig.Pass());
    EXPECT_EQ(CurrentScreen(rig.scene), "menu");
    EXPECT_EQ(rig.life.Pauses(), 1u);
  }
}

TEST(LifeCycle, FocusLostWhileVisibleChangesNothing) {
  LifeRig rig;
  ASSERT_TRUE(rig.Pass());
  const int flushes = rig.game.Store().FlushCount();
  EXPECT_TRUE(rig.Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
  EXPECT_FALSE(rig.life.Focused());
  EXPECT_FALSE(rig.Feed(WindowEvent(SDL_WINDOWEVENT_EXPOSED)));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(rig.Feed(key));

  const std::uint64_t frames = rig.scene.FrameCount();
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(rig.Pass());
  EXPECT_EQ(rig.scene.FrameCount(), frames + 10);
  EXPECT_NEAR(rig.probe->dts.back(), kFrame, 1e-6);
  EXPECT_FALSE(rig.life.Paused());
  EXPECT_GT(rig.Loudest(), 0.2f);
  EXPECT_EQ(rig.game.Store().FlushCount(), flushes);

  // A tap that loses the focus halfway (a window pops up on top) still counts.
  EXPECT_TRUE(rig.Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
  const engine::GameObject* button = rig.scene.Find("TradeModeButton");
  ASSERT_NE(button, nullptr);
  const engine::Vec2 at = engine::ScreenHitCenter(button).value();
  rig.Feed(FingerEvent(SDL_FINGERDOWN, at));
  ASSERT_TRUE(rig.Pass());
  EXPECT_TRUE(rig.Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
  ASSERT_TRUE(rig.Pass());
  rig.Feed(FingerEvent(SDL_FINGERUP, at));
  for (int i = 0; i < 60; ++i)
    ASSERT_TRUE(rig.Pass());
  EXPECT_EQ(CurrentScreen(rig.scene), "trade");
  EXPECT_EQ(rig.life.Pauses(), 0u);
}

// Shown again while still minimized (or the reverse) is still away; a repeated event
// changes nothing, and a stall in the window's loop counts as at most a tenth of a second.
TEST(LifeCycle, PausedUntilBothHiddenAndMinimizedAreOver) {
  LifeRig rig;
  rig.life.Apply(WindowChange::Minimized);
  rig.life.Apply(WindowChange::Hidden);
  rig.life.Apply(WindowChange::Hidden);
  rig.life.Apply(WindowChange::Shown);
  EXPECT_TRUE(rig.life.Paused());
  rig.life.Apply(WindowChange::Restored);
  EXPECT_FALSE(rig.life.Paused());
  rig.life.Apply(WindowChange::Restored);
  EXPECT_EQ(rig.life.Pauses(), 1u);
  EXPECT_EQ(rig.life.FlushesOk(), 1u);

  rig.now += 5.0;
  ASSERT_TRUE(rig.life.Frame());
  EXPECT_FLOAT_EQ(rig.probe->dts.back(), static_cast<float>(engine::LifeCycle::kMaxFrameTime));
}

}  // namespace
}  // namespace toyswap
