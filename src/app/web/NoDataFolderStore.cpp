#include "app/DataFolderStore.h"

#include "platform/store/KeyValueStore.h"
#include "platform/system/DataDir.h"

namespace toyswap {

DataFolderStore OpenDataFolderStore(const std::optional<std::string>&,
                                    const std::function<const char*(const char*)>&) {
  // The page's storage is the browser's only store; the web program hands it over.
  DataFolderStore result;
  result.error = "no store: the page hands the game the one in its storage";
  return result;
}

}  // namespace toyswap
