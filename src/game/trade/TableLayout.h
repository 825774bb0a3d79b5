#pragma once

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

// Where the trade table's pieces stand, in the table's own units: the local frame of the
// TradeTable object, which the scene's fit scales and moves to fit each screen shape (at
// scale 1 a unit is 192 reference pixels). Every place on the table is given here and
// taken in that frame, so it follows the fit at every screen shape. The scene builder
// places the pieces here, the game's resets put them back here and the test rigs build
// with the same numbers, so a piece moved here is moved everywhere.
//
// From the bottom: the table's foot (behind the shelf's tabs), the player's three buttons,
// the fairness slider, the player's pile, the line between the halves, the bot's pile, the
// bot's three buttons, the table's far rim, and the robot behind it, whose head rises
// between the ends of the top bar.
namespace toyswap::table_layout {

inline constexpr float kFoot = 1.77f - 6.46f * 0.5f;  // the table top's lower edge
inline constexpr float kRimTop = 4.9f;                // the table's far rim
inline constexpr float kTop = 6.25f;                  // the robot's antenna
inline constexpr float kHalfWidth = 2.81f;            // the table top's half width
inline constexpr float kSplitY = 2.45f;               // the line between the two halves

inline constexpr float kUserButtonY = -0.5f;
inline constexpr float kUserButtonSize = 1.04f;
inline constexpr float kSliderY = 0.42f;
inline constexpr float kBotButtonY = 4.25f;
inline constexpr float kBotButtonSize = 0.75f;
inline constexpr float kButtonSpacing = 1.5f;  // between the buttons of a row

// Its face clears the rim; its ears stay between the top bar's ends.
inline constexpr engine::Vec3 kRobot{0.0f, 5.505f, 0.0f};
inline constexpr engine::Vec2 kRobotSize{1.9f, 1.49f};

// A table toy's drawn size.
inline constexpr float kToySize = 0.72f;

// The two piles' holders, each in the middle of its half's room for toys. The two rooms
// have one shape (kPileHalf around the holder), so a swap that trades the holders' places
// leaves every toy inside the half it now belongs to.
inline constexpr engine::Vec3 kUserHolder{0.0f, 1.6f, 0.0f};
inline constexpr engine::Vec3 kBotHolder{0.0f, 3.2f, 0.0f};
// How far a toy's centre may lie from its holder.
inline constexpr engine::Vec2 kPileHalf{2.1f, 0.3f};

// The bot's toys enter from above the screen, this far above their holder.
inline constexpr float kBotToyEntryY = 6.5f;

// The hands wait off screen until a timeline brings them in: the player's below, the
// bot's beside the robot's shoulder on the side of the button it presses, out along its
// arm.
inline constexpr engine::Vec3 kUserHandPark{0.0f, -8.0f, 0.0f};
inline constexpr float kUserHandStopY = -0.8f;           // the player's hand stops here
inline constexpr engine::Vec2 kBotShoulder{1.9f, 5.2f};  // mirrored for a button on the left
inline constexpr float kBotHandReach = 7.0f;  // from the button to its park, along the arm
// Where the bot's hidden hand rests between its timelines (each timeline starts it out
// along its own arm).
inline constexpr engine::Vec3 kBotHandPark{kBotShoulder.x * 3.0f, 9.0f, 0.0f};

// The swap: each pile arcs across the table's middle, shrunk while it passes the other.
inline constexpr float kSwapArcX = 0.9f;  // the bot's pile passes on the left
inline constexpr float kSwapArcScale = 0.6f;

// The speech bubble at the robot's side, over the far rim and the bot's first button: under
// the home button, clear of the robot's face and of both piles.
inline constexpr engine::Vec2 kBubble{-1.6f, 4.6f};

// The point in a pile's room nearest to `local` (a position under the holder).
inline engine::Vec3 ClampToPile(engine::Vec3 local) {
  return {std::clamp(local.x, -kPileHalf.x, kPileHalf.x),
          std::clamp(local.y, -kPileHalf.y, kPileHalf.y), 0.0f};
}

// The table's scale and the height of its origin for a screen whose safe area ends at world
// y `top`, with `floor` the world y the table's foot stands on (a little below the shelf's
// tabs), the top bar's lower edge at `barBottom` and `bandHalf` the half width of the room
// between the bar's ends about the screen's middle: the rim clears the bar; the robot's head
// rises between the bar's ends where it fits there (and stays inside the safe area), or else
// stays under the bar; the table never grows past its drawn size nor shrinks past half of
// it.
inline engine::Vec2 Fit(float top, float floor, float barBottom, float bandHalf) {
  constexpr float kHeadMargin = 0.12f;
  const float height = kTop - kFoot;
  const float byRim = (barBottom - floor) / (kRimTop - kFoot);
  const float byHead = (top - kHeadMargin - floor) / height;
  float scale = std::min(byRim, byHead);
  const float fitsBand = bandHalf / (kRobotSize.x * 0.5f);
  if (scale > fitsBand) {
    const float underBar = (barBottom - kHeadMargin - floor) / height;
    scale = std::max(std::min(scale, underBar), fitsBand);
  }
  scale = std::clamp(scale, 0.5f, 1.0f);
  return {scale, floor - kFoot * scale};
}

// The world y of a height on the table.
inline float WorldY(const engine::GameObject& table, float localY) {
  return table.TransformPoint({0.0f, localY, 0.0f}).y;
}

}  // namespace toyswap::table_layout
