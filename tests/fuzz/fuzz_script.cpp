// The play-script parser: any line gives a command with sane values (none past a day of
// game time), nothing (a blank or a comment), or one error naming its line in printable
// ASCII.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "app/ScriptCommands.h"

namespace fuzz_script {
namespace {

void CheckTarget(const toyswap::ScriptTarget& t) {
  if (t.IsPoint()) {
    FUZZ_REQUIRE(std::isfinite(t.x) && std::isfinite(t.y));
  } else {
    FUZZ_REQUIRE(t.path.front() != '/' && t.path.back() != '/');
    FUZZ_REQUIRE(t.path.find_first_of(" \t\r\n#") == std::string::npos);
  }
}

}  // namespace

int Run(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  int number = 0;
  while (!input.empty()) {
    const std::size_t nl = input.find('\n');
    const std::string_view line = input.substr(0, nl);
    input = nl == std::string_view::npos ? std::string_view{} : input.substr(nl + 1);
    ++number;
    const toyswap::ScriptParse parsed = toyswap::ParseScriptLine(line, number);
    if (!parsed.error.empty()) {
      FUZZ_REQUIRE(!parsed.command);
      FUZZ_REQUIRE(parsed.error.rfind("line " + std::to_string(number) + ": ", 0) == 0);
      // Printable ASCII only: the message goes to a terminal.
      for (const char ch : parsed.error)
        FUZZ_REQUIRE(static_cast<unsigned char>(ch) >= 0x20 &&
                     static_cast<unsigned char>(ch) < 0x7f);
      continue;
    }
    if (!parsed.command) continue;
    const toyswap::ScriptCommand& c = *parsed.command;
    using Kind = toyswap::ScriptCommand::Kind;
    FUZZ_REQUIRE(c.line == number);
    FUZZ_REQUIRE(std::isfinite(c.seconds) && c.seconds >= 0 &&
                 c.seconds <= toyswap::kMaxScriptSeconds);
    FUZZ_REQUIRE(c.frames >= 0 && c.frames <= toyswap::kMaxScriptFrames);
    switch (c.kind) {
      case Kind::Tap:
      case Kind::Press:
      case Kind::Move:
        CheckTarget(c.from);
        break;
      case Kind::Drag:
        CheckTarget(c.from);
        CheckTarget(c.to);
        break;
      case Kind::Inspect:
      case Kind::Shot:
        FUZZ_REQUIRE(!c.text.empty());
        break;
      default:
        break;
    }
  }
  return 0;
}

}  // namespace fuzz_script

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_script::Run(data, size);
}
#endif
