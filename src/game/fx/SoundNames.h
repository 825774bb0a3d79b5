#pragma once

// The names of the game's sound clips, which the audio manager looks them up by. Each event
// a player causes has one clip of its own.
namespace toyswap::sound {

inline constexpr const char* kWin = "Win";        // a trade won: the panel opens
inline constexpr const char* kLost = "Lost";      // a trade cancelled: the panel opens
inline constexpr const char* kGet = "Get";        // a purchase
inline constexpr const char* kClick = "Click";    // a button touched
inline constexpr const char* kPress = "Press";    // one of the table's three buttons touched
inline constexpr const char* kDrop = "Drop";      // a toy dropped on the table
inline constexpr const char* kLand = "Land";      // the bot's toy lands on the table
inline constexpr const char* kSwap = "Swap";      // the piles change sides
inline constexpr const char* kRefuse = "Refuse";  // the bot says "No way!"
inline constexpr const char* kCoins = "Coins";    // coins paid into the counter
inline constexpr const char* kTurn = "Turn";      // a pop board turns over
inline constexpr const char* kDone = "Done";      // a pop board popped to its last bubble
inline constexpr const char* kTab = "Tab";        // a shelf tab switched
inline constexpr const char* kPick = "Pick";      // an owned pop board picked

}  // namespace toyswap::sound
