// Broken content and settings: the game does not start on them. It says in one line which
// file and which record or setting is at fault, ends with exit code 2, and touches none of
// the player's saved data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Program.h"
#include "Rig.h"
#include "platform/core/Log.h"

namespace reliability {
namespace {

using Json = nlohmann::ordered_json;

// A copy of the shipped content that a case may spoil: its two files are copied, the
// pictures are the shipped ones unless a case brings its own folder.
class ContentCopy {
 public:
  // The data folder is only named by DataDir(), not made here, so the first boot on a new copy
  // finds no saved data. Code that reads DataDir() needs a boot that got through first.
  ContentCopy() {
    const fs::path shipped = fs::path(SourceDir()) / "content";
    fs::create_directory(dir_ / "content");
    fs::copy_file(shipped / "settings.json", Dir() / "settings.json");
    fs::copy_file(shipped / "catalogue.json", Dir() / "catalogue.json");
    // The link leads to the real sprites folder, so a write below Dir() / "sprites" would land in
    // the shipped pictures. A case that changes a picture has to call OwnSprites() first.
    fs::create_directory_symlink(shipped / "sprites", Dir() / "sprites");
  }
  // Pictures of its own, for a case that spoils one.
  void OwnSprites() const {
    // Removes the link itself, not the folder it leads to. It has to go before the copy: with the
    // link still there, the copy's target would be the shipped folder.
    fs::remove(Dir() / "sprites");
    fs::copy(fs::path(SourceDir()) / "content" / "sprites", Dir() / "sprites",
             fs::copy_options::recursive);
  }
  fs::path Dir() const { return dir_ / "content"; }
  fs::path DataDir() const { return dir_ / "data"; }
  // Throws when the file is not valid JSON, so it has to run before a case replaces the text. The
  // ordered type keeps the keys in file order, so a rewritten file differs from the shipped one in
  // the change and the spacing.
  Json Read(const char* file) const { return Json::parse(ReadFile(Dir() / file)); }
  void Write(const char* file, const Json& doc) const { WriteFile(Dir() / file, doc.dump(2)); }

 private:
  // The folder goes when this object does. Declare the ContentCopy before the boot result, so that
  // the result, destroyed first, never outlives its files.
  TempFolder dir_;
};

struct Outcome {
  toyswap::BootResult boot;
  std::vector<std::string> log;
};

// Boots through the same path as the other tests, with both folders inside the copy. The setup
// brings no store of its own, so the boot is pointed at the data folder.
Outcome BootOn(const ContentCopy& content) {
  BootSetup setup = OnFolder(content.DataDir());
  setup.contentDir = content.Dir();
  // The capture has to exist before Boot runs, and its lines are taken after Boot returns, while
  // it is still in scope.
  engine::ScopedLogCapture log;
  Outcome out{Boot(setup), {}};
  out.log = log.Lines();
  return out;
}

// Checks a refusal in full: no scene, exit code 2, and an error text without a newline, not even
// at its end. The mentions are plain substrings, found in any order. The ASSERT ends this helper,
// not the test that calls it.
void ExpectRefusal(const Outcome& out, const std::vector<std::string>& mentions) {
  EXPECT_FALSE(out.boot.scene);
  EXPECT_EQ(out.boot.exitCode, 2);
  ASSERT_FALSE(out.boot.error.empty());
  EXPECT_EQ(out.boot.error.find('\n'), std::string::npos) << out.boot.error;
  for (const std::string& m : mentions)
    EXPECT_NE(out.boot.error.find(m), std::string::npos) << out.boot.error << "\n  lacks: " << m;
}

// Spoilers of one content file: a change to its JSON, or new text in its place.
std::function<void(const ContentCopy&)> Edit(std::string file, std::function<void(Json&)> change) {
  // Captures by value because the returned function runs long after Edit has returned, when its
  // parameters are gone.
  return [file, change](const ContentCopy& c) {
    Json doc = c.Read(file.c_str());
    change(doc);
    c.Write(file.c_str(), doc);
  };
}
std::function<void(const ContentCopy&)> Replace(std::string file, std::string text) {
  // Writes the text as it is, with no JSON parsing between, so it may be broken in any way. An
  // empty text leaves a file of no bytes, which is another case than a missing file.
  return [file, text](const ContentCopy& c) { WriteFile(c.Dir() / file, text); };
}

// One row of a table. The two tests below use `file` differently: the catalogue test expects the
// path it names in place of catalogue.json, while the settings test drops the path from the
// expected text as soon as it is not null.
struct Spoil {
  const char* name;
  std::function<void(const ContentCopy&)> spoil;
  std::vector<std::string> mentions;  // what the one line must name besides the file
  const char* file = nullptr;         // the file at fault, when it is not the case's own
};

TEST(BadContent, ABrokenCatalogueStopsTheGameWithOneLineNamingFileAndRecord) {
  // Binds the file name, so a row holds just its change. The lambda given to it works on the whole
  // parsed document, not on one record.
  const auto edit = [](std::function<void(Json&)> change) {
    return Edit("catalogue.json", change);
  };
  const auto raw = [](std::string text) { return Replace("catalogue.json", text); };
  const Spoil cases[] = {
      {"missing", [](const ContentCopy& c) { fs::remove(c.Dir() / "catalogue.json"); }, {}},
      {"empty", raw(""), {"not valid JSON"}},
      {"not JSON", raw("Toys: rainbow square, sweet heart\n"), {"not valid JSON"}},
      {"cut short", raw(R"({"Toys":[{"name":"Rainbow square","sprite":)"), {"not valid JSON"}},
      {"a list, not an object", raw("[]"), {"JSON object"}},
      {"Toys is not a list", edit([](Json& d) { d["Toys"] = "all of them"; }), {"\"Toys\""}},
      {"Pops is missing", edit([](Json& d) { d.erase("Pops"); }), {"\"Pops\""}},
      {"a record that is no record", edit([](Json& d) { d["Toys"][3] = 17; }), {"Toys[3]"}},
      {"a price that is text",
       edit([](Json& d) { d["Toys"][3]["price"] = "40"; }),
       {"Toys[3]", "\"price\""}},
      {"a score that is a fraction",
       edit([](Json& d) { d["Toys"][4]["tradeScore"] = 2.5; }),
       {"Toys[4]", "\"tradeScore\""}},
      {"a negative price",
       edit([](Json& d) { d["Toys"][3]["price"] = -1000; }),
       {"Toys[3]", "\"price\"", "from 0"}},
      {"an award of less than one",
       edit([](Json& d) { d["Toys"][3]["amountAwarded"] = -3; }),
       {"Toys[3]", "\"amountAwarded\"", "from 1"}},
      {"a score the sums cannot hold",
       edit([](Json& d) { d["Toys"][4]["tradeScore"] = 2147483647; }),
       {"Toys[4]", "\"tradeScore\""}},
      {"a negative score",
       edit([](Json& d) { d["Pops"][0]["tradeScore"] = -1; }),
       {"Pops[0]", "\"tradeScore\""}},
      {"an index past 32 bits",
       edit([](Json& d) { d["Toys"][1]["index"] = 4294967296LL; }),
       {"Toys[1]", "\"index\""}},
      {"a missing field",
       edit([](Json& d) { d["Pops"][1].erase("lock"); }),
       {"Pops[1]", "\"lock\""}},
      {"an unknown category",
       edit([](Json& d) { d["Toys"][5]["category"] = "Robots"; }),
       {"Toys[5]", "Robots"}},
      {"an unknown lock",
       edit([](Json& d) { d["Toys"][5]["lock"] = "Gems"; }),
       {"Toys[5]", "Gems"}},
      {"a duplicate item identifier",
       edit([](Json& d) { d["Toys"][2]["index"] = d["Toys"][1]["index"]; }),
       {"Toys[2]", "Popit1"}},
      {"a duplicate across the arrays",
       edit([](Json& d) {
         // The twin gets a new name, so that its identifier is what clashes. It lands at the end
         // of the array, at a position that depends on how many boards the catalogue has, so the
         // row expects "Pops[" without a number.
         Json twin = d["Pops"][0];
         twin["name"] = "Twin board";
         d["Pops"].push_back(twin);
       }),
       {"Pops[", "PopsShape0"}},
      {"a picture that does not exist",
       edit([](Json& d) { d["Toys"][6]["sprite"] = "toys/no_such_toy.svg"; }),
       {"Toys[6]", "toys/no_such_toy.svg"}},
      {"a picture outside the sprites folder",
       edit([](Json& d) { d["Toys"][6]["sprite"] = "../settings.json"; }),
       {"Toys[6]", "outside"}},
      {"a picture path from the root",
       edit([](Json& d) { d["Toys"][6]["sprite"] = "/etc/hostname"; }),
       {"Toys[6]", "outside"}},
      {"a picture that is a folder",
       edit([](Json& d) { d["Toys"][6]["sprite"] = "toys"; }),
       {"Toys[6]"}},
      {"a pop board without its template",
       edit([](Json& d) { d["Pops"][2].erase("popPrefab"); }),
       {"Pops[2]", "popPrefab"}},
      {"a toy picture that is not a picture",
       [](const ContentCopy& c) {
         c.OwnSprites();
         const Json doc = c.Read("catalogue.json");
         // The picture to spoil comes from the record, but the path expected in the error is
         // written out below. The two have to agree, so a new picture for the first toy means a
         // change to this row.
         WriteFile(c.Dir() / "sprites" / doc["Toys"][0]["sprite"].get<std::string>(),
                   "this was a picture once");
       },
       {"catalogue.json: Toys[0]"},
       "sprites/toys/popit_square.svg"},
      // Sizes past the limit in units other than pixels, or only in the viewBox, would be
      // rasterised at gigabytes to learn them; they are refused before that.
      {"a toy picture of 20000 points",
       [](const ContentCopy& c) {
         c.OwnSprites();
         // 20000 is past 16384 even before the unit counts; at 4/3 pixels to a point it is about
         // 26667. The drawing inside is tiny, so it is the declared size that must be refused.
         WriteFile(c.Dir() / "sprites" / "toys" / "popit_square.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000pt" height="20000pt">)"
                   R"(<rect width="10" height="10"/></svg>)");
       },
       {"catalogue.json: Toys[0]", "past 16384"},
       "sprites/toys/popit_square.svg"},
      {"a prompt picture with a huge viewBox and no size",
       [](const ContentCopy& c) {
         c.OwnSprites();
         // There is no width or height here, so the viewBox of 30000 by 30000 is the one source of
         // a size. The row asks for the limit and the picture's path, but for no catalogue record.
         WriteFile(c.Dir() / "sprites" / "prompts" / "consent_card.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30000 30000">)"
                   R"(<rect width="10" height="10"/></svg>)");
       },
       {"past 16384"},
       "sprites/prompts/consent_card.svg"},
  };
  for (const Spoil& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each row, so one row's damage never reaches the next.
    ContentCopy content;
    c.spoil(content);
    const Outcome out = BootOn(content);
    std::vector<std::string> mentions = c.mentions;
    // Adds the full path to the row's own mentions. For a spoiled picture this means the one line
    // has to name the picture as well as what the row lists, such as "catalogue.json: Toys[0]".
    mentions.push_back((content.Dir() / (c.file ? c.file : "catalogue.json")).string());
    ExpectRefusal(out, mentions);
  }
}

TEST(BadContent, BrokenSettingsStopTheGameWithOneLineNamingFileAndSetting) {
  const auto edit = [](std::function<void(Json&)> change) { return Edit("settings.json", change); };
  // The row that uses this for text that is not JSON puts the key itself in the broken text. An
  // error that quoted what it could not parse would be caught by the last check of the loop.
  const auto raw = [](std::string text) { return Replace("settings.json", text); };
  const Spoil cases[] = {
      {"missing", [](const ContentCopy& c) { fs::remove(c.Dir() / "settings.json"); }, {}},
      {"empty", raw(""), {"not JSON"}},
      {"not JSON", raw("profile.key = mockquiltbarnfog\n"), {"not JSON"}},
      {"a number too large for JSON", raw(R"({"ads.length": 1e999})"), {"not JSON"}},
      {"a list, not an object", raw(R"(["profile.key"])"), {"object"}},
      {"a key of the wrong kind",
       edit([](Json& d) { d["profile.key"] = 1234; }),
       {"profile.key", "text"}},
      {"a number that is text",
       edit([](Json& d) { d["ads.fillRate"] = "most"; }),
       {"ads.fillRate", "number"}},
      {"a number out of range",
       edit([](Json& d) { d["ads.fillRate"] = 3; }),
       {"ads.fillRate", "from 0 to 1"}},
      {"a negative delay", edit([](Json& d) { d["ads.initDelay"] = -1; }), {"ads.initDelay"}},
      {"a whole number that is a fraction",
       edit([](Json& d) { d["ads.rewardAmount"] = 1.5; }),
       {"ads.rewardAmount"}},
      {"a word that is not a choice",
       edit([](Json& d) { d["ads.fill"] = "sometimes"; }),
       {"ads.fill", "always"}},
      {"a nested object",
       edit([](Json& d) {
         // Json::object states the kind outright, instead of leaving the library to infer an
         // object or a list from the nested braces.
         d["extra"] = Json::object({{"a", 1}});
       }),
       {"extra"}},
      {"a profile key of the wrong length",
       edit([](Json& d) { d["profile.key"] = "short"; }),
       {"profile.key", "16"},
       ""},
  };
  for (const Spoil& c : cases) {
    SCOPED_TRACE(c.name);
    ContentCopy content;
    c.spoil(content);
    const Outcome out = BootOn(content);
    std::vector<std::string> mentions = c.mentions;
    // The row for the key's length sets `file`, so its error need not name settings.json. It must
    // still name the setting and the 16: "short" has 5 characters.
    if (!c.file) mentions.push_back((content.Dir() / "settings.json").string());
    ExpectRefusal(out, mentions);
    // The build's key never shows, whatever went wrong.
    EXPECT_EQ(out.boot.error.find("mockquiltbarnfog"), std::string::npos) << out.boot.error;
  }
}

// Bad content found at the start touches nothing the player has: the saved profile is
// neither read nor rewritten, and the next start on sound content finds it as it was.
TEST(BadContent, ARefusedStartLeavesTheSavedDataAlone) {
  ContentCopy content;
  std::string savedBefore;
  {
    // The block ends this game, and with it its hold on the store, before the test opens the same
    // file by hand.
    BootSetup setup = OnFolder(content.DataDir());
    setup.contentDir = content.Dir();
    toyswap::BootResult first = Boot(setup);
    ASSERT_TRUE(first.scene) << first.error;
    // Two frames let the first screen come up before the tap. Accepting is what stores the consent
    // flag that is read back as 1 at the end.
    Play(*first.scene, "frames 2\ntap AcceptButton\nframes 2\n");
  }
  {
    std::string why;
    auto s = engine::SqliteStore::Open(StoreFile(content.DataDir()).string(), &why);
    ASSERT_TRUE(s) << why;
    savedBefore = s->GetString("PlayerProfile");
    // Without this, a profile that was never saved would compare equal to an empty one later, and
    // the test would pass without proving anything.
    ASSERT_FALSE(savedBefore.empty());
  }
  Json doc = content.Read("catalogue.json");
  doc["Toys"][0]["category"] = "Robots";
  content.Write("catalogue.json", doc);
  // The outcome is a temporary, gone at the end of this statement, so the refused boot holds
  // nothing when the store is opened again.
  ExpectRefusal(BootOn(content), {"Toys[0]"});
  std::string why;
  auto s = engine::SqliteStore::Open(StoreFile(content.DataDir()).string(), &why);
  ASSERT_TRUE(s) << why;
  // Compares the stored text as it stands, without decrypting it, so a rewrite that changed the
  // text would show even if the profile inside meant the same.
  EXPECT_EQ(s->GetString("PlayerProfile"), savedBefore);
  EXPECT_EQ(s->GetInt("userAgreedGDPR"), 1);
  // This is the key under which a damaged profile is kept aside. Its absence shows that the
  // refused start did not take the sound profile for a damaged one.
  EXPECT_FALSE(s->HasKey("PlayerProfile.unreadable"));
}

// The program itself, installed the way a player gets it (bin/ and share/toyswap/), on a
// catalogue with a broken record: one line on its error output, exit code 2.
TEST(BadContent, TheProgramSaysItInOneLineAndEndsWithCodeTwo) {
  TempFolder prefix;
  fs::create_directories(prefix / "bin");
  const fs::path program = prefix / "bin" / "toyswap";
  std::error_code linked;
  // A hard link has no target to resolve, so the program's own path stays under the prefix, next
  // to the spoiled content. It cannot cross file systems; then `linked` is set and the binary is
  // copied.
  fs::create_hard_link(TOYSWAP_BINARY, program, linked);
  if (linked) fs::copy_file(TOYSWAP_BINARY, program);
  const fs::path content = prefix / "share" / "toyswap";
  fs::create_directories(content);
  const fs::path shipped = fs::path(SourceDir()) / "content";
  fs::copy_file(shipped / "settings.json", content / "settings.json");
  fs::create_directory_symlink(shipped / "sprites", content / "sprites");
  Json doc = Json::parse(ReadFile(shipped / "catalogue.json"));
  // A number where the shipped field holds text, so the kind of value is wrong, not just the
  // choice.
  doc["Toys"][2]["lock"] = 2;
  WriteFile(content / "catalogue.json", doc.dump());

  GameProcess game;
  std::string why;
  ASSERT_TRUE(game.Start({{"--headless", "--data-dir", (prefix / "data").string(), "--script", "-"},
                          false,
                          program.string()},
                         &why))
      << why;
  // The script ends before its first line, so exit code 2 cannot come from a script command. A
  // start that wrongly got through would meet the end of its input rather than wait for more.
  game.CloseInput();
  const int status = game.Wait();
  // A child killed by a signal has no exit code to read, so this comes first. A failed exec ends
  // the child with 127, which cannot pass for the expected 2.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // Wait() has read the error output to its end, so this is the whole of it. Lines() adds no empty
  // entry after a final newline, so one printed line counts as 1.
  const auto lines = Lines(game.Errors());
  ASSERT_EQ(lines.size(), 1u) << game.Errors();
  EXPECT_NE(lines[0].find((content / "catalogue.json").string() + ": Toys[2]"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find("\"lock\""), std::string::npos) << lines[0];
}

// A careless or hostile play script: each bad line ends the run with exit code 2 and one
// line naming it, in which no byte of the script reaches the terminal raw, and no number
// makes the run go on for more than a day of game time.
TEST(BadContent, ABadScriptLineEndsThePlayWithOneLineNamingIt) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> mentions;
  };
  // The expected texts hold the escaped form: the byte 0x1b shows as the four characters \x1b, and
  // a backslash in the script as \x5c, so it cannot be mistaken for the start of an escape. The
  // limits are one day: 86400 seconds, or 5184000 frames at 60 a second. 86401 is the first whole
  // second past it.
  const Case cases[] = {
      {"terminal escapes in a command",
       "jump\x1b]0;PWNED\x07\x1b[2J\n",
       {"line 1: unknown command 'jump\\x1b]0;PWNED\\x07\\x1b[2J'"}},
      {"escapes and other bytes in a target",
       "frames 1\ntap Button\x1b[31m\x9b\xff\\\n",
       {"line 2: no object matches 'Button\\x1b[31m\\x9b\\xff\\x5c'"}},
      {"a wait of ages", "wait 1e300\n", {"line 1:", "at most 86400 seconds"}},
      {"a wait of a day and a second", "frames 1\nwait 86401\n", {"line 2:", "a day"}},
      {"frames past a day", "frames 999999999999999999\n", {"line 1:", "at most 5184000"}},
      {"a drag of ages", "drag 10,10 to 20,20 over 1e9\n", {"line 1:", "at most 86400"}},
      {"a finger out of range",
       "press 10,10 finger 1\nrelease finger 10\n",
       {"line 2: release takes nothing but an optional 'finger N' (N from 1 to 9)"}},
      {"a shot onto a full device",
       "frames 1\nshot /dev/full\n",
       {"line 2: cannot write /dev/full"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes to this device fail as if the disk were full. Where the system has no such device,
    // the row is passed over.
    if (c.script.find("/dev/full") != std::string::npos && !fs::exists("/dev/full")) continue;
    TempFolder dir;
    GameProcess game;
    std::string why;
    ASSERT_TRUE(
        game.Start({{"--headless", "--data-dir", (dir / "data").string(), "--script", "-"}}, &why))
        << why;
    // Send() adds a newline of its own, so the script's last one is cut off: "wait 1e300" goes out
    // as 10 characters and one newline. A row's script must therefore end in a newline. The result
    // is not checked, since the exit status below tells how the child ended.
    game.Send(c.script.substr(0, c.script.size() - 1));
    game.CloseInput();
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // A reference into `game`, valid as long as it lives. Nothing is added to it after Wait().
    const std::string& errors = game.Errors();
    const auto lines = Lines(errors);
    ASSERT_EQ(lines.size(), 1u) << errors;
    for (const std::string& m : c.mentions)
      EXPECT_NE(lines[0].find(m), std::string::npos) << lines[0] << "\n  lacks: " << m;
    for (const char ch : errors) {
      // Where char is signed, the byte 0x9b would be reported as -101; the cast makes it 155.
      const auto u = static_cast<unsigned char>(ch);
      // Looks at the whole output, not just the expected parts. Apart from the newline, only 0x20
      // to 0x7e pass, so a tab or a byte of UTF-8 text would fail too.
      EXPECT_TRUE(ch == '\n' || (u >= 0x20 && u < 0x7f)) << "a raw byte " << int(u);
    }
  }
}

}  // namespace
}  // namespace reliability
