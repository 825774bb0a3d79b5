// Every input kept in the fuzzers' corpora (tests/fuzz/corpus/), the crashes they found
// among them, replayed through the same checks on every run of the suite, with or without
// clang's fuzzer.
#define TOYSWAP_FUZZ_REPLAY
#include "fuzz/fuzz_catalogue.cpp"
#include "fuzz/fuzz_profile.cpp"
#include "fuzz/fuzz_raster.cpp"
#include "fuzz/fuzz_row.cpp"
#include "fuzz/fuzz_script.cpp"
#include "fuzz/fuzz_settings.cpp"
#include "fuzz/fuzz_svg.cpp"
#include "fuzz/fuzz_trade.cpp"
#include "fuzz/fuzz_unsaved.cpp"
#include "fuzz/fuzz_window.cpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "Rig.h"

namespace reliability {
namespace {

using Target = std::function<int(const std::uint8_t*, std::size_t)>;

// Feeds each regular file directly under the named corpus folder to the target, whole and once;
// subfolders are not entered. The target's return value is ignored, so a bad input shows up here
// only as an exception.
void Replay(const char* name, const Target& target) {
  const fs::path dir = fs::path(SourceDir()) / "tests" / "fuzz" / "corpus" / name;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes the inputs run, and failures appear,
  // in the same order each time.
  std::sort(inputs.begin(), inputs.end());
  // Without this an empty folder would pass with nothing checked. The assertion returns from this
  // function alone, so the test goes on to the next target.
  ASSERT_FALSE(inputs.empty()) << dir;
  for (const fs::path& input : inputs) {
    const std::string bytes = ReadFile(input);
    try {
      target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception& e) {
      // Non-fatal, so one throwing input is reported by path and the inputs after it still run.
      ADD_FAILURE() << input << ": " << e.what();
    }
  }
}

TEST(FuzzCorpus, EveryKeptInputStillPasses) {
  engine::Log::SetStderrEnabled(false);
  Replay("profile", fuzz_profile::Run);
  Replay("catalogue", fuzz_catalogue::Run);
  Replay("settings", fuzz_settings::Run);
  Replay("script", fuzz_script::Run);
  Replay("trade", fuzz_trade::Run);
  Replay("unsaved", fuzz_unsaved::Run);
  Replay("row", fuzz_row::Run);
  Replay("svg", fuzz_svg::Run);
  Replay("raster", fuzz_raster::Run);
  Replay("window", fuzz_window::Run);
  engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace reliability
