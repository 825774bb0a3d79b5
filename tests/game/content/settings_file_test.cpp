/*
 * Loads the shipped settings file into a reader built on the game's known keys, and checks its
 * coverage and the form of three values.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameSettings.h"
#include "platform/system/Settings.h"

namespace {

TEST(GameSettings, TheShippedFileHoldsEveryKnownKeyWithAUsableValue) {
  engine::Settings s(toyswap::GameSettingKeys());
  ASSERT_FALSE(s.LoadFile(std::string(TOYSWAP_SOURCE_DIR) + "/content/settings.json").has_value());
  for (const std::string& key : s.KnownKeys())
    EXPECT_TRUE(s.Has(key)) << key;
  // The profile is sealed with AES-128: its key is 16 bytes.
  EXPECT_EQ(s.GetString("profile.key").size(), 16u);
  // A search from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(s.GetString("terms.address").rfind("https://", 0), 0u);
  EXPECT_EQ(s.GetString("store.ratingLink").rfind("market://", 0), 0u);
}

}  // namespace
