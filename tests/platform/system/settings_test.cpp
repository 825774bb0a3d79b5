/*
 * Pins how settings from a file, the environment and overrides combine, and how bad values are
 * met. LoadFile and ApplyOverride return an error, or nothing on success, so has_value() means
 * failure. A file is checked as it loads and refused whole, while text given to Set is checked
 * only when a getter reads it, and then yields the caller's fallback. Known keys are checked
 * against the kind, range or choices in kKeys.
 */
#include "platform/system/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingKind;
using engine::Settings;

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// A program's list of known keys, one of each kind, named as the shipped file names them.
constexpr engine::SettingKey kKeys[] = {
    {"profile.key", SettingKind::Text},
    {"terms.address", SettingKind::Text},
    {"ads.initDelay", SettingKind::Number, 0.0, kNoLimit},
    {"ads.fill", SettingKind::Choice, 0, 0, "always|never|rate"},
    {"ads.fillRate", SettingKind::Number, 0.0, 1.0},
    {"ads.length", SettingKind::Number, 0.0, kNoLimit},
    {"ads.rewardType", SettingKind::Text},
    {"ads.rewardAmount", SettingKind::Whole, 0.0, kNoLimit},
};

// A scratch folder for one test, removed with it; Write puts a file in it and says where.
struct ScratchDir : test_support::ScratchDir {
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path() / name) << text;
    return File(name);
  }
};

// An environment the test owns, so no test touches the process environment.
struct FakeEnvironment {
  std::map<std::string, std::string> vars;
  Settings::EnvironmentLookup Lookup() const {
    // Captures this and hands out pointers into vars, so the FakeEnvironment must outlive the
    // lookup and an entry must not change while its pointer is in use.
    return [this](const char* name) -> const char* {
      auto it = vars.find(name);
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
};

// The failed-load test counts on this file holding ads.fill as always.
const std::string kContentSettings = std::string(TOYSWAP_SOURCE_DIR) + "/content/settings.json";

TEST(Settings, CommandLineBeatsEnvironmentBeatsFileWhateverTheOrderOfApplying) {
  ScratchDir dir;
  const std::string file = dir.Write("s.json", R"({"ads.length": 5, "ads.loadDelay": 1,
                                                   "ads.initDelay": 0.5})");
  FakeEnvironment env;
  env.vars["TOYSWAP_ADS_LENGTH"] = "7";
  // ads.loadDelay is not in kKeys and its capital is lost in the variable's name, so
  // ApplyEnvironment can reach it only after LoadFile has made the key known.
  env.vars["TOYSWAP_ADS_LOADDELAY"] = "2";

  Settings s(kKeys);
  ASSERT_FALSE(s.ApplyOverride("ads.length=9").has_value());  // before the file and env
  ASSERT_FALSE(s.LoadFile(file).has_value());
  s.ApplyEnvironment(env.Lookup());
  EXPECT_FLOAT_EQ(s.GetFloat("ads.length"), 9.0f);
  EXPECT_FLOAT_EQ(s.GetFloat("ads.loadDelay"), 2.0f);
  EXPECT_FLOAT_EQ(s.GetFloat("ads.initDelay"), 0.5f);
  // The environment also reaches keys the file lacks, and keys only the file knows.
  env.vars["TOYSWAP_PROFILE_KEY"] = "from-env";
  s.ApplyEnvironment(env.Lookup());
  EXPECT_EQ(s.GetString("profile.key"), "from-env");
}

TEST(Settings, KeepsUnknownKeysAndReadsTheirValues) {
  ScratchDir dir;
  const std::string file =
      dir.Write("s.json", R"({"shop.banner": "hello", "shop.slots": 3, "shop.on": true,
                              "shop.rate": 0.25})");
  Settings s(kKeys);
  ASSERT_FALSE(s.LoadFile(file).has_value());
  EXPECT_EQ(s.GetString("shop.banner"), "hello");
  EXPECT_EQ(s.GetInt("shop.slots"), 3);
  EXPECT_TRUE(s.GetBool("shop.on"));
  EXPECT_FLOAT_EQ(s.GetFloat("shop.rate"), 0.25f);
  EXPECT_FALSE(s.Has("shop.missing"));
  EXPECT_EQ(s.GetInt("shop.missing", 42), 42);
}

TEST(Settings, ABadFileIsAnErrorNamingTheFileAndTheKey) {
  struct Case {
    const char* text;  // nullptr: no file at all
    const char* key;   // the key the error must name, "" for the whole file
  };
  // The fillRate row is a proper number that fails on its range, 1.5 against 0 to 1. The last row
  // is refused although unknown keys are kept, because an object is no setting value.
  const Case cases[] = {
      {nullptr, ""},
      {"{\"ads.fill\": \"always\",", ""},
      {"[1, 2]", ""},
      {R"({"ads.initDelay": "soon"})", "ads.initDelay"},
      {R"({"ads.rewardAmount": 1.5})", "ads.rewardAmount"},
      {R"({"ads.fill": "sometimes"})", "ads.fill"},
      {R"({"ads.fillRate": 1.5})", "ads.fillRate"},
      {R"({"ads.length": -1})", "ads.length"},
      {R"({"profile.key": 12})", "profile.key"},
      {R"({"shop.nested": {"a": 1}})", "shop.nested"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    const std::string file =
        c.text ? dir.Write("s.json", c.text) : (dir.Path() / "missing.json").string();
    Settings s(kKeys);
    ASSERT_FALSE(s.LoadFile(kContentSettings).has_value());
    const auto error = s.LoadFile(file);
    ASSERT_TRUE(error.has_value()) << (c.text ? c.text : "missing file");
    EXPECT_EQ(error->file, file);
    EXPECT_EQ(error->key, c.key);
    EXPECT_NE(error->Message().find(file), std::string::npos);
    EXPECT_NE(error->Message().find(c.key), std::string::npos);
    // A failed load leaves what was read before.
    EXPECT_EQ(s.GetString("ads.fill"), "always");
  }
}

TEST(Settings, OverridesAreTextThatFallsBackWithOneLineWhenItDoesNotConvert) {
  Settings s(kKeys);
  ASSERT_FALSE(s.LoadFile(kContentSettings).has_value());
  // Stderr is switched by hand, so only EXPECT may stand before it is switched back: an ASSERT
  // would return early and leave it off for later tests.
  engine::Log::SetStderrEnabled(false);
  engine::ScopedLogCapture log;
  // Each text fails in its own way: not a number, not a listed choice, 2 above the limit of 1, not
  // a boolean, and a space before the digit. Set takes them all; the getters find out.
  s.Set("ads.initDelay", "soon");
  s.Set("ads.fill", "sometimes");
  s.Set("ads.fillRate", "2");
  s.Set("shop.on", "maybe");
  s.Set("ads.rewardAmount", " 3");
  EXPECT_FLOAT_EQ(s.GetFloat("ads.initDelay", 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(s.GetFloat("ads.initDelay", 0.25f), 0.25f);
  // The result is the caller's fallback, not the always that the file loaded: an override that
  // does not convert still hides the value below it.
  EXPECT_EQ(s.GetString("ads.fill", "never"), "never");
  EXPECT_FLOAT_EQ(s.GetFloat("ads.fillRate", 1.0f), 1.0f);
  EXPECT_TRUE(s.GetBool("shop.on", true));
  EXPECT_EQ(s.GetInt("ads.rewardAmount", 1), 1);
  engine::Log::SetStderrEnabled(true);
  EXPECT_EQ(log.Count("ads.initDelay"), 1);
  // Six reads but five lines, since the second read of ads.initDelay logs nothing new.
  EXPECT_EQ(log.Lines().size(), 5u);
  // The line names the key and where it came from, never the value.
  EXPECT_EQ(log.Count("soon"), 0);
  EXPECT_EQ(log.Count("--set"), 5);

  s.Set("ads.initDelay", "0.75");
  s.Set("shop.on", "0");
  EXPECT_FLOAT_EQ(s.GetFloat("ads.initDelay", 0.25f), 0.75f);
  EXPECT_FALSE(s.GetBool("shop.on", true));
}

TEST(Settings, ApplyOverrideChecksTheForm) {
  Settings s(kKeys);
  // In order: no equals sign, an empty key, a space in the key, a semicolon in the key, then two
  // well-formed keys that are not in kKeys.
  for (const char* bad :
       {"ads.length", "=5", "ads length=5", "ads.length;rm=5", "ads.lenght=5", "nope=1"}) {
    const auto error = s.ApplyOverride(bad);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_EQ(error->file, "--set");
  }
  EXPECT_FALSE(s.Has("ads.length"));
  ASSERT_FALSE(s.ApplyOverride("terms.address=https://example.com/a=b").has_value());
  EXPECT_EQ(s.GetString("terms.address"), "https://example.com/a=b");
  // An empty value is still a value: Has is true and the coins fallback goes unused.
  ASSERT_FALSE(s.ApplyOverride("ads.rewardType=").has_value());
  EXPECT_TRUE(s.Has("ads.rewardType"));
  EXPECT_EQ(s.GetString("ads.rewardType", "coins"), "");
}

// Dots and dashes both become underscores and capitals inside a word leave no trace, so distinct
// keys can share a name: a.b-c and a.b.c would both give TOYSWAP_A_B_C.
TEST(Settings, EnvironmentNamesUpperCaseTheKey) {
  EXPECT_EQ(Settings::EnvironmentName("profile.key"), "TOYSWAP_PROFILE_KEY");
  EXPECT_EQ(Settings::EnvironmentName("ads.unitId"), "TOYSWAP_ADS_UNITID");
  EXPECT_EQ(Settings::EnvironmentName("store.rating-link"), "TOYSWAP_STORE_RATING_LINK");
}

}  // namespace
