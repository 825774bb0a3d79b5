#pragma once

// Private to src/platform/audio: the page's audio context, which SDL's device pause does
// not reach. The desktop's is a no-op; which file a build takes is cmake/Backends.cmake's.
namespace engine::internal {

// The page's audio graph keeps running a paused device on silence: it is suspended
// instead, and resumed (allowed once a touch has started it).
void SetPageAudioSuspended(bool suspended);

}  // namespace engine::internal
