#include "platform/system/Haptics.h"

#include <emscripten.h>

// The browser's vibration call, where it has one; a refusal (no user gesture yet, a
// browser that never vibrates) is no error.
// clang-format off
EM_JS(void, toyswap_vibrate, (int milliseconds), {
  try {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  } catch (e) {
  }
});
// clang-format on

namespace engine {
namespace {
std::uint64_t asked = 0;
}  // namespace

void Vibrate(int milliseconds) {
  ++asked;
  if (milliseconds > 0) toyswap_vibrate(milliseconds);
}

std::uint64_t VibrationsAsked() {
  return asked;
}

}  // namespace engine
