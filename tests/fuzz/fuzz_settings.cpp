// The settings reader and the --set form: whatever they are given, a refusal names the
// file (or --set), and settings that were accepted read back within their kinds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "game/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/system/Settings.h"

namespace fuzz_settings {

int Run(const std::uint8_t* data, std::size_t size) {
  static const bool muted = [] {
    engine::Log::SetStderrEnabled(false);
    return true;
  }();
  (void)muted;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  engine::Settings settings(toyswap::GameSettingKeys());
  if (auto err = settings.LoadText(input, "settings.json")) {
    FUZZ_REQUIRE(err->file == "settings.json");
    FUZZ_REQUIRE(err->Message().rfind("settings.json", 0) == 0);
    return 0;
  }
  // The last line of the input, as a --set over what the file gave.
  const std::size_t nl = input.rfind('\n');
  const std::string_view assignment = nl == std::string_view::npos ? input : input.substr(nl + 1);
  if (auto err = settings.ApplyOverride(assignment)) FUZZ_REQUIRE(err->file == "--set");
  for (const std::string& key : settings.KnownKeys()) {
    (void)settings.GetString(key);
    (void)settings.GetInt(key);
    (void)settings.GetBool(key);
    FUZZ_REQUIRE(std::isfinite(settings.GetFloat(key)));
  }
  const float rate = settings.GetFloat("ads.fillRate", 0.5f);
  FUZZ_REQUIRE(rate >= 0.0f && rate <= 1.0f);
  FUZZ_REQUIRE(settings.GetFloat("ads.length", 1.0f) >= 0.0f);
  FUZZ_REQUIRE(settings.GetInt("ads.rewardAmount", 1) >= 0);
  const std::string fill = settings.GetString("ads.fill", "always");
  FUZZ_REQUIRE(fill == "always" || fill == "never" || fill == "rate");
  return 0;
}

}  // namespace fuzz_settings

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_settings::Run(data, size);
}
#endif
