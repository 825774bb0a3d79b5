#pragma once

#include <cstdint>

namespace engine {

// A short buzz of the device under the player's fingers, where it has one: the page asks
// the browser for it (where the browser has a vibration call; elsewhere, and on the
// desktop, nothing happens). Main thread. The count of buzzes asked for is kept for tests.
void Vibrate(int milliseconds);
std::uint64_t VibrationsAsked();

}  // namespace engine
