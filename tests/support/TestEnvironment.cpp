// Settings every test process runs with: the sanitizers' options (read before main), and
// the device drivers that need no hardware.
#include <cstdlib>

extern "C" {
const char* __asan_default_options() {
  return "detect_leaks=1:strict_string_checks=1";
}
const char* __lsan_default_options() {
  return "suppressions=" TOYSWAP_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}
const char* __tsan_default_options() {
  return "halt_on_error=1:second_deadlock_stack=1";
}
}

namespace {

struct DeviceDrivers {
  DeviceDrivers() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
} const deviceDrivers;

}  // namespace
