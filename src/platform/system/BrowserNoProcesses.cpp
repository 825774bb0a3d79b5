// A page cannot start programs. The desktop's address opener is still named by the boot's
// desktop path; in the browser its spawn fails the way a missing program does, and the web
// program hands the boot the BrowserAddressOpener instead.
#include <errno.h>
#include <spawn.h>

#include "platform/system/Spawn.h"

namespace engine {
void CloseAllButStandardStreams(posix_spawn_file_actions_t*) {}
}  // namespace engine

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
  return ENOSYS;
}
