// A start from the desktop's menu has no terminal to print to: a window whose start fails
// shows its one line in a message box, and ends with the code a headless run gives. The
// display is SDL's dummy driver, and the box a stand-in that keeps what it was shown.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "app/WindowApp.h"
#include "app/WindowRaise.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "reliability/Rig.h"

namespace {

using reliability::Boot;
using reliability::OnFolder;
using reliability::TempFolder;

TEST(WindowStart, AFailedStartShowsItsLineAndEndsWithTheHeadlessCode) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  TempFolder dir;
  // The copy already playing on the folder.
  toyswap::BootResult first = Boot(OnFolder(dir.Path()));
  ASSERT_TRUE(first.scene) << first.error;

  std::vector<std::string> shown;
  toyswap::WindowOptions options;
  options.showFailure = [&shown](const std::string& line) { shown.push_back(line); };
  const toyswap::SceneMaker second = [&dir](std::unique_ptr<engine::Renderer> renderer,
                                            std::string* error) {
    toyswap::BootOptions o;
    o.backend = toyswap::BootOptions::Backend::Window;
    o.renderer = std::move(renderer);
    o.dataDir = dir.Path().string();
    o.environment = [](const char*) -> const char* { return nullptr; };
    toyswap::BootResult booted = toyswap::BootGame(std::move(o));
    if (!booted.scene) *error = booted.error;
    return std::move(booted.scene);
  };
  EXPECT_EQ(toyswap::RunWindow(options, second, 2), 2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("is in use by another copy of toyswap"), std::string::npos) << shown[0];

  // When the copy playing there is a window, that window is asked to come forward instead.
  std::promise<void> asked;
  toyswap::RaiseListener playing(dir.Path(), [&asked] { asked.set_value(); });
  ASSERT_TRUE(playing.Listening());
  options.dataDir = dir.Path();
  EXPECT_EQ(toyswap::RunWindow(options, second, 2), 2);
  asked.get_future().wait();
  EXPECT_EQ(shown.size(), 1u);
  unsetenv("SDL_VIDEODRIVER");
}

// The real program in a window, with no font on the system and none of its own (it runs
// from its build folder): one line, and the code a headless run gives.
TEST(WindowStart, AMissingFontEndsTheWindowAsItEndsAHeadlessRun) {
  TempFolder dir;
  const std::string fonts = (dir.Path() / "fonts.conf").string();
  std::ofstream(fonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const std::string data = (dir.Path() / "data").string();
  for (const char* mode : {"", "--headless"}) {
    SCOPED_TRACE(mode);
    const std::string command = "SDL_VIDEODRIVER=dummy FONTCONFIG_FILE='" + fonts + "' '" +
                                TOYSWAP_BINARY + "' " + mode + " --data-dir '" + data +
                                "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
  }
}

}  // namespace
