#pragma once

#include <string>

// The fatal-signal handler behind crash collection. Private to the analytics stand-in.
// One per process, shared by whoever switches crash collection on: each install moves the
// log to its path, and the handlers that were there before come back when the last user
// removes it. Every install is paired with one removal.
namespace engine::analytics::detail {

// False when the path is too long to keep (nothing is installed then).
bool InstallCrashHandler(const std::string& logPath);
void RemoveCrashHandler();

}  // namespace engine::analytics::detail
