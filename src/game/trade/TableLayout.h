#pragma once

#include "platform/core/Math.h"

// Where the trade table's pieces stand, in the table's world units (the camera shows 10
// units top to bottom at 9:16). The scene builder places them here, the game's resets put
// them back here and the test rigs build with the same numbers, so a piece moved here is
// moved everywhere.
namespace toyswap::table_layout {

// The two piles' holders: the player's below the middle, the bot's above.
inline constexpr engine::Vec3 kUserHolder{0.0f, -1.2f, 0.0f};
inline constexpr engine::Vec3 kBotHolder{0.0f, 2.25f, 0.0f};

// The hands wait off screen, below and above, until a timeline brings them in.
inline constexpr engine::Vec3 kUserHandPark{0.0f, -8.0f, 0.0f};
inline constexpr engine::Vec3 kBotHandPark{0.0f, 9.0f, 0.0f};

}  // namespace toyswap::table_layout
