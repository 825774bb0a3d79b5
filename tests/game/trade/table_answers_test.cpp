// How the table answers: the touch of a table button at once (the button sinks and knocks,
// whatever the table decides), the robot's face for each of the bot's answers, and the
// table's sounds (the refusal, the landing, the swap), each once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TableRig.h"
#include "game/fx/AudioManager.h"
#include "game/trade/RobotFace.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"

namespace toyswap {
namespace {

using testing::TableRig;
using Face = RobotFace::Face;

// The rig with a clip for each of the table's sounds, so that their shots are kept.
struct AnswerRig : TableRig {
  AnswerRig() {
    for (const char* name : {"Press", "Refuse", "Land", "Swap", "Drop"})
      AudioManager::Instance()->GameSounds.emplace_back(name, std::vector<float>(64, 0.1f));
    robot = RobotFace::Instance();
  }
  std::size_t Heard(const std::string& clip) {
    std::size_t n = 0;
    for (const auto& shot : Scene().Get<engine::AudioSystem>().Recording()->Shots())
      n += shot.Clip == clip ? 1 : 0;
    return n;
  }
  Face Showing() const { return robot->Current(); }
  // The face drawn: exactly one of the robot's pictures shows.
  bool Draws(Face face) const {
    int shown = robot->IdleFace.Get()->Enabled() ? 1 : 0;
    for (const auto& f : robot->Faces) {
      if (f && f->ActiveSelf()) ++shown;
    }
    if (shown != 1) return false;
    if (face == Face::Idle) return robot->IdleFace.Get()->Enabled();
    return robot->Faces[static_cast<std::size_t>(face)]->ActiveSelf();
  }

  RobotFace* robot = nullptr;
};

TEST(TableAnswers, ATableButtonSinksAndKnocksInTheFrameOfItsTouchAndSpringsBack) {
  AnswerRig rig;
  rig.SetScores(1, 1);
  for (engine::GameObject* button :
       {rig.view->UserAdd.Get(), rig.view->UserAccept.Get(), rig.view->UserRefuse.Get()}) {
    const float rest = button->LocalPosition().y;
    const std::size_t before = rig.Heard("Press");
    // Fast taps, while the table refuses all but the first: each answered, none leaves the
    // button lower than its rest.
    for (int tap = 0; tap < 3; ++tap) {
      rig.Touch(button);
      EXPECT_LT(button->LocalPosition().y, rest - 0.5f * ClickedSpriteButton::kSink);
      rig.Frames(2);
    }
    EXPECT_EQ(rig.Heard("Press"), before + 3);
    rig.Wait(ClickedSpriteButton::kSpringBack + 0.05);
    EXPECT_FLOAT_EQ(button->LocalPosition().y, rest);
    rig.game->Reset();
    rig.SetScores(1, 1);
  }
}

// Each answer's face: at the touch, once the player's hand is back, and a while later.
TEST(TableAnswers, TheRobotShowsAFaceForEachAnswer) {
  struct Case {
    const char* name;
    std::int32_t user, bot;
    int toss;  // -1: no coin is tossed
    void (TableRig::*touch)();
    Face atTouch, afterHand, later;
  } cases[] = {
      {"refuses an empty table", 0, 0, -1, &TableRig::TouchTrade, Face::Thinking, Face::Refusing,
       Face::Idle},
      {"refuses to add to its lead", 1, 9, -1, &TableRig::TouchAdd, Face::Thinking, Face::Refusing,
       Face::Idle},
      {"adds a toy", 3, 1, -1, &TableRig::TouchAdd, Face::Thinking, Face::Pleased, Face::Idle},
      {"accepts", 3, 1, -1, &TableRig::TouchTrade, Face::Pleased, Face::Pleased, Face::Pleased},
      {"accepts a close call", 1, 4, 1, &TableRig::TouchTrade, Face::Pleased, Face::Pleased,
       Face::Pleased},
      {"is cancelled on", 3, 1, -1, &TableRig::TouchCancel, Face::Sad, Face::Sad, Face::Sad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnswerRig rig;
    rig.SetScores(c.user, c.bot);
    if (c.toss >= 0) rig.ForceToss(c.toss);
    ASSERT_TRUE(rig.Draws(Face::Idle));
    const engine::Vec3 rest = rig.robot->Object()->LocalPosition();
    (rig.*c.touch)();
    EXPECT_EQ(rig.Showing(), c.atTouch);
    EXPECT_TRUE(rig.Draws(c.atTouch));
    rig.Wait(1.45);  // the player's hand has pressed and gone
    EXPECT_EQ(rig.Showing(), c.afterHand);
    EXPECT_TRUE(rig.Draws(c.afterHand));
    if (c.afterHand == Face::Refusing) {
      EXPECT_TRUE(rig.robot->IsShaking());
      EXPECT_EQ(rig.Heard("Refuse"), 1u);
    }
    rig.Wait(1.8);
    EXPECT_EQ(rig.Showing(), c.later);
    EXPECT_FALSE(rig.robot->IsShaking());
    EXPECT_FLOAT_EQ(rig.robot->Object()->LocalPosition().x, rest.x) << "the head back in place";
    if (c.later == Face::Sad) {
      EXPECT_FLOAT_EQ(rig.robot->Object()->LocalPosition().y, rest.y - RobotFace::kSadSink);
    } else {
      EXPECT_FLOAT_EQ(rig.robot->Object()->LocalPosition().y, rest.y);
    }
    // A new game starts with the idle face, the head in its place.
    rig.game->Reset();
    EXPECT_TRUE(rig.Draws(Face::Idle));
    EXPECT_EQ(rig.robot->Object()->LocalPosition(), rest);
  }
}

TEST(TableAnswers, TheLandingAndTheSwapSoundOnce) {
  AnswerRig rig;
  rig.SetScores(3, 1);
  rig.TouchAdd();
  rig.Wait(2.2);  // the hand, then the bot's toy in flight and landed
  EXPECT_EQ(rig.BotToys(), 1u);
  EXPECT_EQ(rig.Heard("Land"), 1u);
  EXPECT_EQ(rig.Heard("Swap"), 0u);
  rig.TouchTrade();
  rig.Wait(3.0);
  EXPECT_EQ(rig.Heard("Swap"), 1u);
  EXPECT_EQ(rig.Heard("Land"), 1u);
  EXPECT_EQ(rig.Heard("Refuse"), 0u);
}

}  // namespace
}  // namespace toyswap
