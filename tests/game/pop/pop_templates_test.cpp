// Every pop-it of the catalogue has a board made as the pop game needs it: its bubbles,
// each with its own sprite and hit area, one base picture that holds the Shadow, and hit
// areas that neither overlap nor leave the board.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/economy/PriceManager.h"
#include "game/pop/PopContainer.h"
#include "game/pop/Popit.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

std::size_t LayoutSize(const std::string& picture) {
  std::string path = std::string(TOYSWAP_SOURCE_DIR) + "/content/sprites/" + picture;
  path.replace(path.size() - 4, 4, ".bubbles.json");
  std::ifstream in(path);
  return nlohmann::json::parse(in)["bubbles"].size();
}

TEST(PopTemplates, EveryPopItHasAWellFormedBoard) {
  GameFixture game;
  game.Frames(1);
  const std::vector<TradableScriptable>& pops = PriceManager::Instance()->Pops();
  ASSERT_EQ(pops.size(), 12u);
  for (const TradableScriptable& record : pops) {
    SCOPED_TRACE(record.PopPrefabName);
    ASSERT_TRUE(record.PopPrefab);
    engine::GameObject* board = game.GetScene().Instantiate(record.PopPrefab, nullptr, false);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Name(), record.PopPrefabName);
    const auto* container = board->GetComponent<PopContainer>();
    ASSERT_NE(container, nullptr);

    std::vector<const engine::CircleCollider2D*> areas;
    std::vector<engine::GameObject*> others;
    for (engine::GameObject* child : board->Children()) {
      if (!child->GetComponent<Popit>()) {
        others.push_back(child);
        continue;
      }
      const auto* sprite = child->GetComponent<engine::SpriteRenderer>();
      const auto* area = child->GetComponent<engine::CircleCollider2D>();
      ASSERT_NE(sprite, nullptr);
      ASSERT_NE(area, nullptr);
      EXPECT_NE(sprite->GetSprite(), nullptr);
      EXPECT_EQ(sprite->GetColor().a, 1.0f);  // fresh: the template's opaque tint
      areas.push_back(area);
    }
    EXPECT_EQ(areas.size(), LayoutSize(record.SpritePath));
    EXPECT_EQ(container->PopsCount, static_cast<std::int32_t>(areas.size()));
    ASSERT_EQ(others.size(), 1u);  // the base picture
    engine::GameObject* shadow = container->Shadow.Get();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->IsChildOf(others[0]));
    EXPECT_EQ(others[0]->GetComponent<engine::SpriteRenderer>()->GetSprite(),
              record.TradableSprite);

    // Hit areas: apart from each other and on the board (4.7 units across).
    for (std::size_t i = 0; i < areas.size(); ++i) {
      const engine::Vec2 a =
          areas[i]->WorldCenter() - engine::Vec2{board->Position().x, board->Position().y};
      EXPECT_LE(std::abs(a.x) + areas[i]->Radius, 2.35f);
      EXPECT_LE(std::abs(a.y) + areas[i]->Radius, 2.35f);
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        const float d = (areas[i]->WorldCenter() - areas[j]->WorldCenter()).Length();
        EXPECT_GE(d, areas[i]->Radius + areas[j]->Radius) << "bubbles " << i << " and " << j;
      }
    }
    game.GetScene().Destroy(board);
  }
}

}  // namespace
}  // namespace toyswap
