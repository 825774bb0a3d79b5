#include "platform/system/BrowserAddressOpener.h"

#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"

// The new tab gets no handle back to the game's page ("noopener").
// clang-format off
EM_JS(int, toyswap_open_address, (const char* address), {
  try {
    window.open(UTF8ToString(address), "_blank", "noopener");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace engine {

bool BrowserAddressOpener::Open(std::string_view address) {
  if (!policy_.Allow(address)) return false;
  if (AddressPolicy::IsStoreLink(address)) {
    Log::Warning("open: a page has no store to open " + Log::Printable(address) + " in");
    return false;
  }
  if (toyswap_open_address(std::string(address).c_str()) != 0) return true;
  Log::Warning("open: the browser would not open " + std::string(address));
  return false;
}

}  // namespace engine
