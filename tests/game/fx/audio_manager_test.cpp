// The audio manager through the recording sink: its first start, the two switches across
// runs, the clip lookup and the pitch of the effects source; and ButtonSound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/fx/AudioManager.h"
#include "game/fx/ButtonSound.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scene/SceneParts.h"
#include "support/game/BuiltScene.h"

namespace toyswap {
namespace {

using testing_support::BuiltScene;

engine::AudioClip Clip(const char* name, float level = 0.1f, std::size_t frames = 441) {
  return engine::AudioClip(name, std::vector<float>(frames, level));
}

// One run of the game's sound: the manager with its two sources, its clips, and its
// icons on the menu's two switches, as the game builds them, on a store.
struct SoundRun {
  static BuiltScene::Options Parts(std::unique_ptr<engine::MemoryStore> store) {
    BuiltScene::Options o;
    o.parts = {BuildSounds, BuildMainMenu};
    o.store = std::move(store);
    return o;
  }
  explicit SoundRun(std::unique_ptr<engine::MemoryStore> owned = nullptr)
      : game(Parts(std::move(owned))),
        store(&game.Store()),
        audio(AudioManager::Instance()),
        effects(audio->Object()->GetComponent<engine::AudioSource>()),
        music(audio->Music.Get()),
        musicIcon(audio->MusicImage.Get()),
        soundIcon(audio->SoundImage.Get()),
        musicOn(audio->MusicOn),
        musicOff(audio->MusicOff),
        soundOn(audio->SoundOn),
        soundOff(audio->SoundOff) {}

  const std::vector<engine::PlayedShot>& Shots() {
    return game.GetScene().Get<engine::AudioSystem>().Recording()->Shots();
  }

  BuiltScene game;
  engine::MemoryStore* store;
  AudioManager* audio;
  engine::AudioSource* effects;
  engine::AudioSource* music;
  engine::Image* musicIcon;
  engine::Image* soundIcon;
  engine::SpriteHandle musicOn, musicOff, soundOn, soundOff;
};

TEST(AudioManager, FirstStartStoresTheDefaultsFlushesAndShowsBothOn) {
  SoundRun run;
  EXPECT_EQ(AudioManager::Instance(), run.audio);
  EXPECT_FLOAT_EQ(run.music->Volume(), 0.1f);
  EXPECT_FLOAT_EQ(run.effects->Volume(), 1.0f);
  EXPECT_EQ(run.musicIcon->GetSprite(), run.musicOn);
  EXPECT_EQ(run.soundIcon->GetSprite(), run.soundOn);
  // What the next run finds: the defaults were flushed, not only written.
  const auto next = run.store->CopyOfFlushed();
  EXPECT_EQ(next->TypeOf("Music"), engine::KeyValueStore::Type::Float);
  EXPECT_FLOAT_EQ(next->GetFloat("Music"), 0.1f);
  EXPECT_FLOAT_EQ(next->GetFloat("Effects"), 1.0f);

  run.audio->Shot("Win");
  ASSERT_EQ(run.Shots().size(), 1u);
  EXPECT_EQ(run.Shots()[0].Clip, "Win");
  EXPECT_FLOAT_EQ(run.Shots()[0].Volume, 1.0f);
}

// Muted in one run, muted at the next start; unmuting the effects gives the stored full volume
// at once, as at the next start; unmuting the music always gives 0.1.
TEST(AudioManager, SwitchesRoundTripAcrossRuns) {
  std::unique_ptr<engine::MemoryStore> kept;
  {
    SoundRun first;
    first.audio->MuteUnmuteMusic();
    first.audio->MuteUnmuteEffects();
    EXPECT_EQ(first.music->Volume(), 0.0f);
    EXPECT_EQ(first.effects->Volume(), 0.0f);
    EXPECT_EQ(first.musicIcon->GetSprite(), first.musicOff);
    EXPECT_EQ(first.soundIcon->GetSprite(), first.soundOff);
    kept = first.store->CopyOfFlushed();
  }
  {
    SoundRun second(std::move(kept));
    EXPECT_EQ(second.music->Volume(), 0.0f);
    EXPECT_EQ(second.effects->Volume(), 0.0f);
    EXPECT_EQ(second.musicIcon->GetSprite(), second.musicOff);
    EXPECT_EQ(second.soundIcon->GetSprite(), second.soundOff);
    second.audio->Shot("Click");  // muted: it plays, silently

    second.audio->MuteUnmuteEffects();
    second.audio->MuteUnmuteMusic();
    EXPECT_FLOAT_EQ(second.effects->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(second.music->Volume(), 0.1f);
    EXPECT_EQ(second.musicIcon->GetSprite(), second.musicOn);
    EXPECT_EQ(second.soundIcon->GetSprite(), second.soundOn);
    second.audio->Shot("Click");
    ASSERT_EQ(second.Shots().size(), 2u);
    EXPECT_EQ(second.Shots()[0].Volume, 0.0f);
    EXPECT_FLOAT_EQ(second.Shots()[1].Volume, 1.0f);
    kept = second.store->CopyOfFlushed();
    EXPECT_FLOAT_EQ(kept->GetFloat("Effects"), 1.0f);
  }
  SoundRun third(std::move(kept));
  EXPECT_FLOAT_EQ(third.effects->Volume(), 1.0f);
  EXPECT_FLOAT_EQ(third.music->Volume(), 0.1f);
}

TEST(AudioManager, AStoredVolumeTheGameNeverWritesIsAppliedAndTheNextPressMutes) {
  auto store = std::make_unique<engine::MemoryStore>();
  store->SetFloat("Music", 0.5f);
  store->SetFloat("Effects", 0.25f);
  SoundRun run(std::move(store));
  EXPECT_FLOAT_EQ(run.music->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(run.effects->Volume(), 0.25f);
  EXPECT_EQ(run.musicIcon->GetSprite(), run.musicOn);
  EXPECT_EQ(run.soundIcon->GetSprite(), run.soundOn);
  run.audio->MuteUnmuteMusic();
  EXPECT_EQ(run.music->Volume(), 0.0f);
  EXPECT_EQ(run.store->CopyOfFlushed()->GetFloat("Music", -1.0f), 0.0f);
  run.audio->MuteUnmuteMusic();
  EXPECT_FLOAT_EQ(run.music->Volume(), 0.1f);
}

// Names are compared exactly; a miss plays nothing but still puts the pitch back to 1.
TEST(AudioManager, ShotLooksClipsUpByExactNameAndAlwaysResetsThePitch) {
  SoundRun run;
  struct Case {
    const char* asked;
    const char* played;  // null: nothing plays
  };
  const Case cases[] = {{"Click", "Click"}, {"click", nullptr}, {"Get", "Get"},
                        {"Lost ", nullptr}, {"", nullptr},      {"Lost", "Lost"}};
  for (const Case& c : cases) {
    run.effects->SetPitch(0.9f);
    const std::size_t before = run.Shots().size();
    run.audio->Shot(c.asked);
    EXPECT_EQ(run.effects->Pitch(), 1.0f) << c.asked;
    if (c.played) {
      ASSERT_EQ(run.Shots().size(), before + 1) << c.asked;
      EXPECT_EQ(run.Shots().back().Clip, c.played);
      EXPECT_EQ(run.Shots().back().Pitch, 1.0f);
    } else {
      EXPECT_EQ(run.Shots().size(), before) << "'" << c.asked << "' played something";
    }
  }
}

TEST(AudioManager, OfTwoClipsWithOneNameTheFirstPlays) {
  SoundRun run;
  run.audio->EnsureSounds();  // the game's own set first, so that these take its place
  run.audio->GameSounds = {Clip("Win", 0.25f), Clip("Click", 0.5f), Clip("Click", 0.75f)};
  engine::AudioSystem& system = run.game.GetScene().Get<engine::AudioSystem>();
  system.Recording()->SetKeepOutput(true);
  run.audio->Shot("Click");
  run.game.Frames(1);
  const auto out = system.Recording()->Output();
  ASSERT_FALSE(out.empty());
  EXPECT_FLOAT_EQ(*std::max_element(out.begin(), out.end()), 0.5f);
}

TEST(AudioManager, PopsAtARandomPitchAndTheNextShotIsBackAtOne) {
  SoundRun run;
  for (int i = 0; i < 200; ++i)
    run.audio->PopShot();
  float lowest = 2.0f, highest = 0.0f;
  for (const engine::PlayedShot& shot : run.Shots()) {
    EXPECT_EQ(shot.Clip, "Pop");
    lowest = std::min(lowest, shot.Pitch);
    highest = std::max(highest, shot.Pitch);
  }
  EXPECT_GE(lowest, 0.8f);
  EXPECT_LE(highest, 1.2f);
  EXPECT_LT(lowest, 0.85f) << "the pitch should spread over the whole range";
  EXPECT_GT(highest, 1.15f);
  EXPECT_NE(run.effects->Pitch(), 1.0f) << "the pitch stays where the last pop put it";

  run.audio->Shot("Get");
  EXPECT_EQ(run.Shots().back().Clip, "Get");
  EXPECT_EQ(run.Shots().back().Pitch, 1.0f);
}

// The loudest a player can make the pops: two hands swiping fast, eight bubbles a frame
// for a second, over the music. Each pop beyond what the budget holds plays quieter or not
// at all, so the swipe never passes the peak of "Win" played alone over the same music,
// and nothing reaches the limiter; yet the swipe is heard all along.
TEST(AudioManager, AFastTwoHandSwipeNeverPassesTheWinsPeak) {
  const auto loudest = [](bool swipe) {
    SoundRun run;
    run.audio->EnsureSounds();
    engine::AudioSystem& system = run.game.GetScene().Get<engine::AudioSystem>();
    system.Recording()->SetKeepOutput(true);
    if (run.music) run.music->Play();
    run.game.Frames(1);
    std::size_t heardFrames = 0;
    if (swipe) {
      for (int frame = 0; frame < 60; ++frame) {
        const std::size_t before = run.Shots().size();
        for (int i = 0; i < 8; ++i)
          run.audio->PopShot();
        bool heard = false;
        for (std::size_t i = before; i < run.Shots().size(); ++i)
          heard = heard || run.Shots()[i].Volume > 0.0f;
        heardFrames += heard ? 1 : 0;
        EXPECT_EQ(run.Shots().size(), before + 8) << "every pop is told";
        run.game.Frames(1);
      }
      EXPECT_GE(heardFrames, 20u) << "the swipe goes quiet";
    } else {
      run.audio->Shot("Win");
    }
    run.game.Wait(1.2);
    float peak = 0.0f;
    for (float s : system.Recording()->Output())
      peak = std::max(peak, std::abs(s));
    return peak;
  };
  const float win = loudest(false);
  const float swipe = loudest(true);
  EXPECT_GT(win, 0.25f);
  EXPECT_LE(swipe, win + 1e-4f);
  EXPECT_LT(swipe, engine::Mixer::kLimiterKnee);
}

TEST(AudioManager, ASecondManagerDestroysItsOwnObjectAndTheFirstStays) {
  SoundRun run;
  engine::Scene& s = run.game.GetScene();
  engine::GameObject* extra = s.CreateObject("ExtraAudio");
  extra->AddComponent<engine::AudioSource>();
  extra->AddComponent<AudioManager>();
  EXPECT_TRUE(extra->IsDestroyed());
  EXPECT_EQ(AudioManager::Instance(), run.audio);
  run.game.Frames(1);
  EXPECT_EQ(s.Find("ExtraAudio"), nullptr);
  run.audio->Shot("Win");
  EXPECT_EQ(run.Shots().size(), 1u);
}

// The click is added once, at the first active frame, and survives the button being hidden
// and shown again; a button without the component stays silent.
TEST(ButtonSound, EveryPressOfItsButtonPlaysClickOnceAndTheClickNothingMore) {
  SoundRun run;
  engine::Scene& s = run.game.GetScene();
  engine::GameObject* object = s.CreateObject("Button");
  object->AddComponent<engine::Image>();
  auto* button = object->AddComponent<engine::Button>();
  object->AddComponent<ButtonSound>();
  auto* silent = s.CreateObject("Silent")->AddComponent<engine::Button>();
  button->OnPress.Invoke();  // before its first frame: nothing yet
  run.game.Frames(1);
  button->OnPress.Invoke();
  button->OnClick.Invoke();
  object->SetActive(false);
  run.game.Frames(1);
  object->SetActive(true);
  run.game.Frames(1);
  button->OnPress.Invoke();
  silent->OnPress.Invoke();
  ASSERT_EQ(run.Shots().size(), 2u);
  for (const engine::PlayedShot& shot : run.Shots()) {
    EXPECT_EQ(shot.Clip, "Click");
    EXPECT_EQ(shot.Pitch, 1.0f);
  }
}

}  // namespace
}  // namespace toyswap
