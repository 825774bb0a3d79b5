/*
 * Has a spawned program start with every descriptor above 2 closed.
 */
#include "platform/system/Spawn.h"

#include <unistd.h>

namespace engine {

void CloseAllButStandardStreams(posix_spawn_file_actions_t* actions) {
  posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1);
}

}  // namespace engine
