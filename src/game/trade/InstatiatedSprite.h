#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Scene;
class SpriteRenderer;
}  // namespace engine

namespace toyswap {

// The component of every toy on the trade table, the player's and the bot's: its picture,
// its shadow one sorting step below, and its item identifier, which the screen director
// reads at the end of a trade game. A new table toy gives a small punch (whoever put it
// down keeps it inside its side's room, table_layout::ClampToPile). The holder it is placed under
// owns it until the next game reset clears the table.
class InstatiatedSprite : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> Mine;
  engine::Ref<engine::SpriteRenderer> MyShadow;

  void InitiateItem(engine::SpriteHandle sprite, int Layer, std::string ID);
  const std::string& ItemID() const { return MyID; }

 protected:
  void OnStart() override;

 private:
  std::string MyID;
};

// The burst of stars where a toy lands on the table (a copy of the game manager's
// StarsParticles, placed on the table so that it goes when the table is hidden; it removes
// itself once it has played). Nothing is placed while the table is hidden.
void PlaceLandingStars(engine::Scene& scene, engine::Vec3 world);
// The same burst on the toy itself, so that it follows the toy as the toy settles (a drop
// below the table's lower line hops up to it).
void PlaceLandingStarsOn(engine::GameObject& toy);

}  // namespace toyswap
