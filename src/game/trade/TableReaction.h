#pragma once

namespace toyswap {

// How the table answers what happens on it, in sound and on the robot's face: one call for
// each moment, so that the table's own code says only when.
namespace TableReaction {

inline constexpr float kPleasedSeconds = 1.6f;   // the bot adds a toy
inline constexpr float kRefusingSeconds = 1.6f;  // "No way!"

// A toy of the player's put down on the table.
void Dropped();
// The bot's toy has landed.
void Landed();
// The piles start to change sides.
void Swapped();
// The bot says "No way!": its refusing face, shaking its head, and its grumble.
void Refused();

}  // namespace TableReaction
}  // namespace toyswap
