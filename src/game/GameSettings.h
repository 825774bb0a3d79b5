#pragma once

#include <span>

#include "platform/system/Settings.h"

namespace toyswap {

// The settings toyswap reads and what each must hold: the profile key, the ad unit, the
// terms and rating addresses, and the tunables of the ad and analytics stand-ins. The boot
// makes its Settings with this list, so a settings file that gives one of these a value of
// the wrong kind stops the start with a line naming it.
std::span<const engine::SettingKey> GameSettingKeys();

}  // namespace toyswap
