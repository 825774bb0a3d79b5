// Saved toys that cannot be read (the page's storage throws) are said in words, not shown
// as a new game: a card over the consent screen says they are kept safe, the game plays on
// without saving, and the lasting mark shows the same words again.
#include <gtest/gtest.h>

#include <memory>

#include "game/panels/SaveNotice.h"
#include "platform/input/EventSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/ScreenHitCenter.h"
#include "platform/ui/Text.h"
#include "support/game/GameFixture.h"

namespace toyswap {
namespace {

using testing_support::GameFixture;

TEST(UnreadableSave, TheCardSaysTheToysAreKeptSafeAndNothingIsWritten) {
  GameFixture::Options options;
  options.store = std::make_unique<engine::MemoryStore>();
  options.store->SetReadFailed(true);
  GameFixture game(std::move(options));
  game.Frames(2);
  ASSERT_TRUE(game.IsActive("SaveUnreadable"));
  const std::string said =
      game.Find("UnreadableCard/Message")->GetComponent<engine::Text>()->GetText();
  EXPECT_NE(said.find(SaveNotice::kUnreadableText), std::string::npos) << said;
  // The consent waits under the card, out of a finger's reach.
  for (const char* under : {"AcceptButton", "TermsButton"}) {
    const engine::GameObject* hit = game.GetScene().Get<engine::EventSystem>().HitAt(
        *engine::ScreenHitCenter(game.Find(under)));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->IsChildOf(game.Find("SaveUnreadable"))) << under << ": " << hit->Name();
  }

  game.Tap("PlayAnywayButton");
  EXPECT_FALSE(game.IsActive("SaveUnreadable"));
  game.AcceptConsent();
  game.Tap("TradeModeButton");
  game.Wait(1.5);
  ASSERT_TRUE(game.IsActive("SaveMark"));
  game.Tap("SaveMark");
  game.Frames(2);
  EXPECT_TRUE(game.IsActive("SaveNotice"));
  EXPECT_EQ(game.Find("SaveNotice/Message")->GetComponent<engine::Text>()->GetText(),
            SaveNotice::kUnreadableText);
  EXPECT_TRUE(game.NextRunStore()->Keys().empty()) << "the stored data is left as it was";
}

}  // namespace
}  // namespace toyswap
