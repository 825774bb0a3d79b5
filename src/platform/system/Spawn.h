#pragma once

#include <spawn.h>

namespace engine {

// Adds to `actions` the closing of every descriptor above the standard three in the child,
// so a program the game starts inherits none of the game's files (the libraries' ones
// included, whether or not their makers marked them close-on-exec). On the desktop it is
// the C library's close-from action; a page starts no programs and adds nothing.
void CloseAllButStandardStreams(posix_spawn_file_actions_t* actions);

}  // namespace engine
