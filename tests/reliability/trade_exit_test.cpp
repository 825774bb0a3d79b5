// A trade game under way when the program ends, however it ends: the script's end, SIGTERM,
// SIGINT, SIGKILL, and a window closed (SDL's quit event, which SIGTERM raises in a
// window). The next start must hold what the player owned: the table's toys back on the
// shelf, an accepted trade paid once.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "Rig.h"

namespace reliability {
namespace {

using Json = nlohmann::json;
constexpr const char* kKey = "mockquiltbarnfog";

std::vector<std::string> Args(const fs::path& dir) {
  return {"--headless", "--screen", "90x160",   "--data-dir", dir.string(),
          "--seed",     "10",       "--script", "-"};
}

// Plays `lines`, then a dump (which waits for the writer), and hands the running program
// back to be ended.
Json PlayAndDump(GameProcess& game, const fs::path& dir, const std::string& lines) {
  std::string why;
  EXPECT_TRUE(game.Start({Args(dir)}, &why)) << why;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);)
    game.Send(line);
  game.Send("dump");
  const auto line = game.ReadLine();
  EXPECT_TRUE(line) << game.Errors();
  return line ? Json::parse(*line) : Json();
}

Json NextStart(const fs::path& dir) {
  GameProcess game;
  return PlayAndDump(game, dir, "");
}

constexpr const char* kToTheTable =
    "tap AcceptButton\nwait 0.7\ntap TradeModeButton\nwait 1.5\n"
    "drag ScorllerContent/Popit0 to TradeTable over 0.4\n"
    "drag ScorllerContent/Popit1 to TradeTable over 0.4\nwait 0.8\n";
constexpr const char* kWon = "tap UserAdd\nwait 2.2\ntap UserAccept\nwait 2.5\n";

TEST(TradeExit, EveryWayOfEndingKeepsTheTradeUnderWay) {
  struct Ending {
    const char* name;
    int signal;  // 0: the script's end
  };
  const Ending endings[] = {
      {"end of script", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGKILL", SIGKILL}};
  for (const Ending& ending : endings) {
    for (const bool won : {false, true}) {
      SCOPED_TRACE(std::string(ending.name) + (won ? ", the win panel up" : ", toys on the table"));
      TempFolder tmp;
      const fs::path dir = tmp / "data";
      {
        GameProcess game;
        const Json shown = PlayAndDump(game, dir, std::string(kToTheTable) + (won ? kWon : ""));
        ASSERT_EQ(shown["owned"]["Popit0"], 2);
        if (won) {
          ASSERT_EQ(shown["trade"]["accepted"], true);
        }
        if (ending.signal != 0) game.Signal(ending.signal);
        const int status = game.Wait();
        if (ending.signal == SIGKILL) {
          EXPECT_TRUE(WIFSIGNALED(status));
        } else {
          ASSERT_TRUE(WIFEXITED(status)) << status;
          EXPECT_EQ(WEXITSTATUS(status), ending.signal == 0 ? 0 : 128 + ending.signal)
              << game.Errors();
        }
      }
      for (int start = 1; start <= 2; ++start) {  // settled once, not again
        const Json state = NextStart(dir);
        EXPECT_EQ(state["owned"]["Popit0"], won ? 2 : 3);
        EXPECT_EQ(state["owned"]["Popit1"], won ? 2 : 3);
        EXPECT_EQ(state["owned"]["Spinners0"], won ? 4 : 3);
        EXPECT_EQ(state["coins"], won ? 350 : 200);
      }
    }
  }
}

// The window's own loop: a store left with toys on the table is settled at the start, and
// closing the window (SIGTERM becomes SDL's quit event) writes it before the exit.
TEST(TradeExit, ClosingTheWindowWritesWhatTheStartSettled) {
  TempFolder tmp;
  const fs::path dir = tmp / "data";
  {
    GameProcess game;
    PlayAndDump(game, dir, kToTheTable);
    game.Kill();
    game.Wait();
  }
  GameProcess window;
  std::string why;
  window.AddEnvironment({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(window.Start({{"--data-dir", dir.string()}}, &why)) << why;
  // The start says when it has settled the table.
  if (!window.WaitForError("they are back on the shelf")) {
    window.Wait();
    GTEST_SKIP() << "no window here: " << window.Errors();
  }
  window.Signal(SIGTERM);
  const int status = window.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status << window.Errors();
  EXPECT_EQ(WEXITSTATUS(status), 0) << window.Errors();
  const Json state = NextStart(dir);
  EXPECT_EQ(state["owned"]["Popit0"], 3);
  EXPECT_EQ(state["owned"]["Popit1"], 3);
}

}  // namespace
}  // namespace reliability
