#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace toyswap {

// The consent screen that stands in front of everything at the first start. Once the
// player has accepted ("userAgreedGDPR" = 1 in the store) it never shows again: at every
// later start it opens the main menu and hides itself before the first frame.
class GDPRCompliance : public engine::Component {
 public:
  std::string TermsAddress;  // the terms-of-service page, from the settings

  // Bound to the accept button: records the consent and opens the main menu.
  void acceptClicked();
  // Bound to the terms button: opens the terms page; nothing is stored.
  void termsAndServiceClicked();

 protected:
  void OnStart() override;
};

}  // namespace toyswap
