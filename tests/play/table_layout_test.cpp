// The trade table as a player sees it, at every screen shape the game supports and over
// many seeds: every toy lies on the screen inside its own half (clear of the buttons, the
// slider and the top bar) after the drops, the bot's answers, the swap and the reset, the
// swap stays on the screen all the way, and every control the player needs is on the
// screen, uncovered and big enough for a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/ViewManager.h"
#include "game/trade/TableLayout.h"
#include "game/trade/TradeTableManager.h"
#include "platform/core/Random.h"
#include "platform/input/Reach.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenHitCenter.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{1080, 1920}, {1080, 2340}, {1080, 2400}, {1440, 1920}, {1280, 1920}};

// A finger's least target: 48 CSS pixels on a phone 390 CSS pixels wide, which shows the
// 1080 reference pixels across.
constexpr float kFingerPx = 48.0f * 1080.0f / 390.0f;

struct Box {
  float left, bottom, right, top;  // reference pixels, y up
  bool Inside(const Box& outer) const {
    return left >= outer.left && right <= outer.right && bottom >= outer.bottom && top <= outer.top;
  }
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

class Table {
 public:
  explicit Table(GameFixture& game) : game_(game), scene_(game.GetScene()) {}

  ViewManager& View() { return *ViewManager::Instance(); }
  const engine::Camera& Camera() { return scene_.Get<engine::Camera>(); }

  // A world object's square of `size` table units about its middle, on the screen.
  Box WorldBox(const engine::GameObject& o, float size) {
    const float half = size * 0.5f * o.LossyScale().x;
    const engine::Vec3 p = o.Position();
    const engine::Vec2 a = Camera().WorldToScreen({p.x - half, p.y - half, 0});
    const engine::Vec2 b = Camera().WorldToScreen({p.x + half, p.y + half, 0});
    return {a.x, a.y, b.x, b.y};
  }
  static Box UiBox(const engine::GameObject& o) {
    const auto r = o.GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.min.x, r.min.y, r.max.x, r.max.y};
  }
  float LineY(float tableY) {
    const float world = table_layout::WorldY(*View().TradeTable.Get(), tableY);
    return Camera().WorldToScreen({0, world, 0}).y;
  }
  Box ScreenBox() {
    const engine::Vec2 size = scene_.Get<engine::Screen>().ReferenceSize();
    return {0, 0, size.x, size.y};
  }

  // The room of each half on this screen: from the slider's top to the line between the
  // halves for the player, from that line to the bot's buttons for the bot.
  Box PlayerHalf() {
    const Box slider = UiBox(*game_.Find("FairnessSlider/Frame"));
    return {0, slider.top, ScreenBox().right, LineY(table_layout::kSplitY)};
  }
  Box BotHalf() {
    const Box botButton =
        WorldBox(*TradeTableManager::Instance()->BotAddMoreBtn.Get(), table_layout::kBotButtonSize);
    return {0, LineY(table_layout::kSplitY), ScreenBox().right, botButton.bottom};
  }

  // Every toy of a holder inside `half` and on the screen, clear of the controls.
  void ExpectPileIn(engine::GameObject* holder, const Box& half, const char* side) {
    const Box screen = ScreenBox();
    std::vector<Box> controls;
    for (const char* c : {"UserAdd", "UserAccept", "UserRefuse"})
      controls.push_back(WorldBox(*game_.Find(c), table_layout::kUserButtonSize));
    for (const char* c : {"HomeBtn", "CoinCounter", "FairnessSlider/Frame"})
      controls.push_back(UiBox(*game_.Find(c)));
    for (engine::GameObject* toy : holder->Children()) {
      const Box box = WorldBox(*toy, table_layout::kToySize);
      EXPECT_TRUE(box.Inside(screen)) << side << " toy " << toy->Name() << " " << box;
      EXPECT_TRUE(box.Inside(half))
          << side << " toy " << toy->Name() << " " << box << " outside its half " << half << " at "
          << toy->LocalPosition().x << ", " << toy->LocalPosition().y << " scale "
          << toy->LossyScale().x;
      for (const Box& control : controls)
        EXPECT_FALSE(box.Overlaps(control))
            << side << " toy " << toy->Name() << " over " << control;
    }
  }

  // Each control the player needs at the table: reached by a finger and big enough.
  void ExpectControls() {
    for (const char* c : {"UserAdd", "UserAccept", "UserRefuse"}) {
      const engine::Reach reach = engine::ReachOf(game_.Find(c));
      EXPECT_TRUE(reach.reaches) << reach.Problem(c);
      const Box box = WorldBox(*game_.Find(c), table_layout::kUserButtonSize);
      EXPECT_GE(box.right - box.left, kFingerPx) << c;
    }
    for (const char* c : {"HomeBtn", "PopTab", "PlushTab", "SpinnerTab", "FidgetTab"}) {
      const engine::Reach reach = engine::ReachOf(game_.Find(c));
      EXPECT_TRUE(reach.reaches) << reach.Problem(c);
      EXPECT_TRUE(UiBox(*game_.Find(c)).Inside(ScreenBox())) << c;
    }
    const Box home = UiBox(*game_.Find("HomeBtn"));
    EXPECT_GE(std::min(home.right - home.left, home.top - home.bottom), kFingerPx);
  }

 private:
  GameFixture& game_;
  engine::Scene& scene_;
};

TEST(TableLayout, EveryToyStaysInItsHalfAtEveryShapeThroughAWholeGame) {
  for (const Shape& shape : kShapes) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " seed " << seed);
      GameFixture game(GameFixture::Seeded(seed));
      game.GetScene().Get<engine::Screen>().SetOutputSize(shape.width, shape.height);
      game.AcceptConsent();
      game.Tap("TradeModeButton");
      game.Wait(1.2);
      Table table(game);
      ViewManager& view = table.View();
      // Every piece the player owns, put down anywhere on the table (and past it).
      engine::Random where(seed * 7919);
      const Box screen = table.ScreenBox();
      for (const char* toy : {"Popit0", "Popit0", "Popit1", "Popit1"}) {
        const engine::Vec2 from =
            *engine::ScreenHitCenter(game.Find(std::string("ScorllerContent/") + toy));
        const engine::Vec2 to{
            where.Range(20.0f, screen.right - 20.0f),
            where.Range(table.LineY(table_layout::kFoot + 1.2f), screen.top - 20)};
        game.DragPoints(from, to, 0.3f);
        game.Wait(0.3);
      }
      game.Wait(1.0);
      table.ExpectControls();
      // The bot answers as often as it will: each toy it adds lands on its half.
      TradeTableManager* trade = TradeTableManager::Instance();
      for (int ask = 0; ask < 8; ++ask) {
        trade->BotScore = trade->UserScore;  // a table it adds to
        game.Tap("UserAdd");
        game.Wait(2.2);
      }
      EXPECT_GE(view.BotHolder->ChildCount(), 8u);
      table.ExpectPileIn(view.UserHolder.Get(), table.PlayerHalf(), "player's");
      table.ExpectPileIn(view.BotHolder.Get(), table.BotHalf(), "bot's");
      // The swap, frame by frame: both piles stay on the screen.
      trade->BotScore = trade->UserScore;  // a fair trade, accepted
      game.Tap("UserAccept");
      for (int frame = 0; frame < 150 && !game.IsActive("WinPanel"); ++frame) {
        game.Frames(1);
        for (engine::GameObject* holder : {view.UserHolder.Get(), view.BotHolder.Get()}) {
          for (engine::GameObject* toy : holder->Children()) {
            const Box box = table.WorldBox(*toy, table_layout::kToySize);
            ASSERT_TRUE(box.Inside(screen)) << toy->Name() << " left the screen mid-swap " << box;
          }
        }
      }
      ASSERT_TRUE(game.IsActive("WinPanel"));
      // Each pile on the side it now belongs to.
      table.ExpectPileIn(view.BotHolder.Get(), table.PlayerHalf(), "won");
      table.ExpectPileIn(view.UserHolder.Get(), table.BotHalf(), "traded");
      // The card whole on the screen, its claims reachable.
      EXPECT_TRUE(Table::UiBox(*game.Find("WinPanel/Card")).Inside(screen));
      game.Wait(2.5);
      for (const char* c :
           {"WinPanel/AdButtonObject", "WinPanel/LoseBtn/ClaimButton", "WinPanel/PopItButton"}) {
        const engine::Reach reach = engine::ReachOf(game.Find(c));
        EXPECT_TRUE(reach.reaches) << reach.Problem(c);
        const Box box = Table::UiBox(*game.Find(c));
        EXPECT_GE(std::min(box.right - box.left, box.top - box.bottom), kFingerPx) << c;
      }
      game.Tap("WinPanel/LoseBtn/ClaimButton");
      game.Wait(0.5);
      EXPECT_EQ(view.UserHolder->ChildCount() + view.BotHolder->ChildCount(), 0u);
      EXPECT_EQ(view.UserHolder->LocalPosition(), table_layout::kUserHolder);
      EXPECT_EQ(view.BotHolder->LocalPosition(), table_layout::kBotHolder);
      if (::testing::Test::HasFailure()) return;  // one shape and seed is enough to read
    }
  }
}

}  // namespace
}  // namespace toyswap
