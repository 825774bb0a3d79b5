// What the game's secrets and its ways out are: the profile key is a setting (the shipped
// default can be replaced from the environment), it never shows in a log line or in an
// error, and only web and store-link addresses ever leave the game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

#include "Program.h"
#include "Rig.h"
#include "app/StateDump.h"
#include "game/economy/PriceManager.h"
#include "game/economy/Profile.h"
#include "game/economy/QuorvaneAES.h"
#include "platform/core/Log.h"
#include "platform/system/OpenAddress.h"
#include "platform/system/Settings.h"

namespace reliability {
namespace {

constexpr const char* kShippedKey = "mockquiltbarnfog";
constexpr const char* kReleaseKey = "Zq7#release-key!";

std::string StoredProfile(const fs::path& dataDir) {
  std::string why;
  auto s = engine::SqliteStore::Open(StoreFile(dataDir).string(), &why);
  EXPECT_TRUE(s) << why;
  return s ? s->GetString("PlayerProfile") : std::string{};
}

bool OpensUnder(const std::string& stored, const std::string& key) {
  const auto plain = toyswap::QuorvaneAES::TryAesDecrypt(stored, key);
  return plain && toyswap::ProfileFromJson(toyswap::StripControlCharacters(*plain)).profile;
}

// A build that sets TOYSWAP_PROFILE_KEY saves under its own key; the key is in no log line,
// no error and no state dump; the shipped default cannot read what it saved, and a start
// with the wrong key keeps that profile aside rather than losing it.
TEST(Security, TheProfileKeyComesFromTheEnvironmentAndNeverShows) {
  TempFolder dir;
  BootSetup setup = OnFolder(dir.Path());
  setup.environment = [](const char* name) -> const char* {
    return std::string(name) == "TOYSWAP_PROFILE_KEY" ? kReleaseKey : nullptr;
  };
  {
    engine::ScopedLogCapture log;
    toyswap::BootResult booted = Boot(setup);
    ASSERT_TRUE(booted.scene) << booted.error;
    const std::string dump = Play(*booted.scene, "frames 2\ntap AcceptButton\nframes 2\ndump\n");
    toyswap::PriceManager::Instance()->AddCoins(25);
    EXPECT_EQ(dump.find(kReleaseKey), std::string::npos);
    for (const std::string& line : log.Lines())
      EXPECT_EQ(line.find(kReleaseKey), std::string::npos) << line;
  }
  const std::string saved = StoredProfile(dir.Path());
  EXPECT_TRUE(OpensUnder(saved, kReleaseKey));
  EXPECT_FALSE(OpensUnder(saved, kShippedKey));

  // The same data folder under the shipped key: the profile is unreadable there, so it is
  // kept aside and a new one started; under the release key again it would still open.
  {
    engine::ScopedLogCapture log;
    toyswap::BootResult booted = Boot(OnFolder(dir.Path()));
    ASSERT_TRUE(booted.scene) << booted.error;
    EXPECT_EQ(log.Count("it is kept under \"PlayerProfile.unreadable\""), 1);
    for (const std::string& line : log.Lines())
      EXPECT_EQ(line.find(kShippedKey), std::string::npos) << line;
  }
  std::string why;
  auto s = engine::SqliteStore::Open(StoreFile(dir.Path()).string(), &why);
  ASSERT_TRUE(s) << why;
  EXPECT_EQ(s->GetString("PlayerProfile.unreadable"), saved);

  // A key of the wrong length from the environment stops the start without showing it.
  setup.environment = [](const char* name) -> const char* {
    return std::string(name) == "TOYSWAP_PROFILE_KEY" ? "tooshort" : nullptr;
  };
  const toyswap::BootResult refused = Boot(setup);
  EXPECT_FALSE(refused.scene);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.error.find("profile.key"), std::string::npos) << refused.error;
  EXPECT_EQ(refused.error.find("tooshort"), std::string::npos) << refused.error;
}

// A key on the command line shows in the process list of every user: the program still
// takes it, and says so in one warning line that does not show the key.
TEST(Security, AKeyOnTheCommandLineIsTakenWithOneWarning) {
  TempFolder dir;
  GameProcess game;
  std::string why;
  ASSERT_TRUE(game.Start({{"--headless", "--data-dir", (dir / "data").string(), "--set",
                           std::string("profile.key=") + kReleaseKey, "--script", "-"}},
                         &why))
      << why;
  game.CloseInput();
  const int status = game.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.Errors();
  const auto lines = Lines(game.Errors());
  ASSERT_EQ(lines.size(), 1u) << game.Errors();
  EXPECT_NE(lines[0].find("other users"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("TOYSWAP_PROFILE_KEY"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find(kReleaseKey), std::string::npos) << lines[0];
  EXPECT_TRUE(OpensUnder(StoredProfile(dir / "data"), kReleaseKey));
}

// The game's own code holds no key: the only copy of the shipped default is the settings
// file, so a release build that sets its own leaves the default nowhere in the program.
TEST(Security, TheShippedKeyIsOnlyInTheSettingsFile) {
  engine::Settings settings;
  ASSERT_FALSE(settings.LoadFile(SourceDir() + "/content/settings.json"));
  const std::string key = settings.GetString("profile.key");
  ASSERT_EQ(key.size(), 16u);
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(SourceDir()) / "src")) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(ReadFile(entry.path()).find(key), std::string::npos)
        << entry.path() << " holds the profile key";
  }
}

// The terms address is a setting, so it may be anything; only https:// addresses leave the
// game (an allow-list: no setting adds a scheme), and each refusal says so once, in one line.
// What the player passes (a folder, a setting's name) may hold terminal control bytes: the
// start's one line shows them as \xNN, never as they are.
TEST(Security, ControlBytesInWhatThePlayerPassedAreNotSentToTheTerminal) {
  TempFolder tmp;
  WriteFile(tmp / "a-file", "x");
  BootSetup badFolder = OnFolder(tmp / "a-file" / "data\x1b]0;owned\x07");
  BootSetup badSetting;
  badSetting.overrides = {"ads.fill\x1b[2J=always"};
  for (BootSetup* setup : {&badFolder, &badSetting}) {
    const toyswap::BootResult booted = Boot(*setup);
    ASSERT_FALSE(booted.scene);
    EXPECT_EQ(booted.exitCode, 2);
    EXPECT_EQ(booted.error.find('\x1b'), std::string::npos) << booted.error;
    EXPECT_EQ(booted.error.find('\x07'), std::string::npos) << booted.error;
    EXPECT_NE(booted.error.find("\\x1b"), std::string::npos) << booted.error;
  }
}

TEST(Security, OnlyWebAddressesLeaveTheGame) {
  const struct {
    const char* address;
    bool opens;
    const char* linkScheme = nullptr;  // a store-link scheme the settings try to add
  } cases[] = {
      {"https://example.com/toyswap/terms", true},
      {"HTTPS://example.com/terms?lang=en#top", true},
      {"http://example.com/terms", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"admin:///etc/shadow", false, "admin"},
      {"smb://198.51.100.7/share", false, "smb:"},
      {"https://example.com/terms; rm -rf ~", false},
      {"https://example.com/\"$(reboot)\"", false},
      {"https://example.com/terms\n--help", false},
      {"--help", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    TempFolder dir;
    BootSetup setup = OnFolder(dir.Path());
    setup.overrides = {std::string("terms.address=") + c.address};
    if (c.linkScheme) setup.overrides.push_back(std::string("store.linkScheme=") + c.linkScheme);
    engine::ScopedLogCapture log;
    toyswap::BootResult booted = Boot(setup);
    if (c.linkScheme) {
      // The game reads no such setting: given on the command line, it stops the start.
      EXPECT_FALSE(booted.scene);
      EXPECT_NE(booted.error.find("store.linkScheme"), std::string::npos) << booted.error;
      continue;
    }
    ASSERT_TRUE(booted.scene) << booted.error;
    Play(*booted.scene, "frames 2\ntap TermsButton\nframes 2\n");
    auto* opener =
        dynamic_cast<engine::RecordingAddressOpener*>(booted.scene->Find<engine::AddressOpener>());
    ASSERT_NE(opener, nullptr);
    if (c.opens) {
      EXPECT_EQ(opener->Opened(), std::vector<std::string>{c.address});
      EXPECT_TRUE(opener->Refused().empty());
    } else {
      EXPECT_TRUE(opener->Opened().empty());
      EXPECT_EQ(opener->Refused().size(), 1u);
      int refusals = 0;
      for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        refusals += line.find("address") != std::string::npos ? 1 : 0;
      }
      EXPECT_EQ(refusals, 1) << ::testing::PrintToString(log.Lines());
    }
    EXPECT_EQ(toyswap::CurrentScreen(*booted.scene), "consent");  // the terms accept nothing
  }
}

}  // namespace
}  // namespace reliability
