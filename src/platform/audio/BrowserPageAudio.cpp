/*
 * Suspends or resumes SDL's audio context in the web page, doing nothing when there is none and
 * ignoring a rejected promise.
 */
#include <emscripten.h>

#include "platform/audio/internal/PageAudio.h"

namespace engine::internal {

void SetPageAudioSuspended(bool suspended) {
  // clang-format off
  EM_ASM({
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context) return;
    var done = $0 ? context.suspend() : context.state === 'suspended' ? context.resume() : null;
    if (done && done.catch) done.catch(function() {});
  }, suspended ? 1 : 0);
  // clang-format on
}

}  // namespace engine::internal
