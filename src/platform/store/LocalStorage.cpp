// The page's local storage, reached from WebAssembly through small script functions. A
// page whose storage is switched off (a privacy setting) throws on every call: that reads
// as a failed read (not as a missing item) and a refused write, so the game runs without
// saving over the player's item and says so.
#include <emscripten.h>

#include "platform/store/BrowserStore.h"

// clang-format off
// The item's length in UTF-8 bytes; -1 when it is missing, -2 when the storage threw.
EM_JS(int, toyswap_storage_length, (const char* name), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(name));
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    return -2;
  }
});

// 1 when the item was copied; 0 when it is gone, -1 when it changed length since it was
// measured, -2 when the storage threw.
EM_JS(int, toyswap_storage_copy, (const char* name, char* out, int size), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(name));
    if (text === null) return 0;
    if (lengthBytesUTF8(text) + 1 !== size) return -1;
    stringToUTF8(text, out, size);
    return 1;
  } catch (e) {
    return -2;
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
  ReadResult Read(std::string_view name, std::string& text) const override {
    const std::string key(name);
    // Another tab may change the item between the two calls: measured again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int length = toyswap_storage_length(key.c_str());
      if (length == -1) return ReadResult::Missing;
      if (length < 0) return ReadResult::Failed;
      text.assign(static_cast<std::size_t>(length) + 1, '\0');
      const int copied = toyswap_storage_copy(key.c_str(), text.data(), length + 1);
      if (copied == 0) return ReadResult::Missing;
      if (copied == -2) return ReadResult::Failed;
      if (copied == 1) {
        text.resize(static_cast<std::size_t>(length));
        return ReadResult::Found;
      }
    }
    return ReadResult::Failed;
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
