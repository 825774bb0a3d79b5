// The page's local storage, reached from WebAssembly through small script functions. A
// page whose storage is switched off (a privacy setting) throws on every call: that reads
// as a missing item and a refused write, so the game still runs and says so once.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "platform/store/BrowserStore.h"

// clang-format off
EM_JS(int, toyswap_storage_length, (const char* name), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(name));
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    return -1;
  }
});

EM_JS(int, toyswap_storage_copy, (const char* name, char* out, int size), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(name));
    if (text === null) return 0;
    stringToUTF8(text, out, size);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, toyswap_storage_write, (const char* name, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace engine {
namespace {

class LocalStorage final : public PageStorage {
 public:
  std::optional<std::string> Read(std::string_view name) const override {
    const std::string key(name);
    const int length = toyswap_storage_length(key.c_str());
    if (length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    if (!toyswap_storage_copy(key.c_str(), text.data(), length + 1)) return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    return text;
  }

  bool Write(std::string_view name, std::string_view text) override {
    return toyswap_storage_write(std::string(name).c_str(), std::string(text).c_str()) != 0;
  }
};

}  // namespace

std::unique_ptr<PageStorage> MakeLocalStorage() {
  return std::make_unique<LocalStorage>();
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
