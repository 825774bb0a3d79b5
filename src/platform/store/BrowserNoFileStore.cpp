// The browser has no files that outlast the page: its store is the BrowserStore in the
// page's storage, which the web program hands to the boot. The file store is still named
// by the boot's desktop path, so here it only answers that it cannot open.
#include "platform/store/SqliteStore.h"

namespace engine {

struct SqliteStore::Connection {};

SqliteStore::SqliteStore(std::string path, std::string folder)
    : path_(std::move(path)), folder_(std::move(folder)) {}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error,
                                               bool* diskFull) {
  if (diskFull) *diskFull = false;
  if (error) *error = "no file store in the browser (" + path + "): the page's storage holds it";
  return nullptr;
}

bool SqliteStore::Flush() {
  return false;
}

}  // namespace engine
