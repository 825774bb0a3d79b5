#pragma once

#include "platform/system/OpenAddress.h"

namespace engine {

// Opens addresses in a new tab of the player's browser (a store link goes to the phone's
// store app, where the browser knows one). The same policy as the desktop's opener
// decides what may leave the game; the page itself never navigates away. Main thread
// only.
class BrowserAddressOpener final : public AddressOpener {
 public:
  BrowserAddressOpener() = default;
  bool Open(std::string_view address) override;
  // A store link means nothing to a page: the browser opens an empty tab for it.
  bool OpensStoreLinks() const override { return false; }

 private:
  AddressPolicy policy_;
};

}  // namespace engine
