#include "platform/audio/internal/PageAudio.h"

namespace engine::internal {

// A desktop device stops when SDL pauses it; there is no page around it.
void SetPageAudioSuspended(bool) {}

}  // namespace engine::internal
