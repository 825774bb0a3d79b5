#include "platform/system/Haptics.h"

namespace engine {
namespace {
std::uint64_t asked = 0;
}  // namespace

// The desktop has nothing to buzz: the ask is only counted.
void Vibrate(int /*milliseconds*/) {
  ++asked;
}

std::uint64_t VibrationsAsked() {
  return asked;
}

}  // namespace engine
