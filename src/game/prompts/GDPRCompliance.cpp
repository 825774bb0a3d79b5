/*
 * Gates the main menu behind a stored consent: OnStart skips the screen when the consent is on
 * record, and acceptClicked writes it and opens the menu.
 */
#include "game/prompts/GDPRCompliance.h"

#include "game/flow/ViewManager.h"
#include "game/fx/TouchShield.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/OpenAddress.h"

namespace toyswap {
namespace {
constexpr const char* kAgreedKey = "userAgreedGDPR";
}

void GDPRCompliance::OnStart() {
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  // Only a stored 1 counts; a missing store, a missing key or another value leaves the screen up.
  if (store && store->HasKey(kAgreedKey) && store->GetInt(kAgreedKey) == 1) {
    if (ViewManager* view = ViewManager::Instance()) view->StartApp();
    Object()->SetActive(false);
  }
}

void GDPRCompliance::acceptClicked() {
  if (engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>()) {
    store->SetInt(kAgreedKey, 1);
    // Flushed at once, so the consent does not wait for a later save.
    store->Flush();
  }
  Object()->SetActive(false);
  ShieldTouches();  // a double tap's second touch would land on the menu under Accept
  if (ViewManager* view = ViewManager::Instance()) view->StartApp();
}

void GDPRCompliance::termsAndServiceClicked() {
  if (engine::AddressOpener* opener = GetScene().Find<engine::AddressOpener>()) {
    opener->Open(TermsAddress);
  }
}

}  // namespace toyswap
