#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/Profile.h"
#include "game/economy/TradableScriptable.h"
#include "game/economy/TradeInProgress.h"
#include "platform/core/Action.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

namespace engine {
class KeyValueStore;
}

namespace toyswap {

// The economy manager: the catalogue, the player's profile and the wallet. It is the only
// writer of coins and owned counts and saves the profile after every change. A scene
// singleton: the first one registers, a later one removes itself (the component only).
class PriceManager : public engine::Component {
 public:
  static inline engine::SingletonSlot<PriceManager> instance;
  static PriceManager* Instance() { return instance.Get(); }

  // The catalogue: the tradable toys and the pop-its of the pop game, each in shelf order.
  // Given by the scene before creation and read-only from then on, so the records' addresses
  // hold for the manager's life (a call after creation is refused with one line).
  void SetCatalogue(std::vector<TradableScriptable> toys, std::vector<TradableScriptable> pops);
  const std::vector<TradableScriptable>& Toys() const { return toys_; }
  const std::vector<TradableScriptable>& Pops() const { return pops_; }

  // Set by the scene before creation.
  std::string ProfileKey;  // 16 ASCII characters, from the settings

  // Filled once by SortArray; the records stay owned by Toys() and Pops().
  std::vector<const TradableScriptable*> Popits, Plushes, Spinners, FidgetCubes;
  std::vector<const TradableScriptable*> ShapePops, AnimalPops, OtherPops;

  engine::Event OnCoinChanged;  // after every change of the balance

  std::int32_t GetCoins() const { return playerProfile.Coins; }
  bool CanUserAfford(std::int32_t amount) const;
  // Adds (or with a negative amount spends) coins, saturating at the 32-bit limits;
  // raises OnCoinChanged, then saves.
  void AddCoins(std::int32_t coins);
  std::int32_t DoesUserOwnItem(const std::string& id) const;
  // The catalogue's record of an item (a toy or a pop-it), or null.
  const TradableScriptable* Record(const std::string& id) const;
  // One piece of the item leaves the player (put on the table): the first matching count
  // goes down by one, never below 0, and is saved. 0 and no save when nothing matches.
  std::int32_t TradedIdem(const std::string& id);
  // One piece comes to the player: every matching count goes up by one, saving each time.
  void AddTradedIdem(const std::string& id);

  // The trade under way, saved with the profile in the same flush (see TradeInProgress).
  // A drop (TradedIdem) puts its toy on the saved table. The table's toys come back (a
  // loss, the home button): `ids` are credited and the saved trade ends, in one save.
  void ReturnTableToys(const std::vector<std::string>& ids);
  // The bot accepted: the player's table toys are traded away, the bot's toys and the
  // reward are the player's once the swap and the claim pay them.
  void AcceptTrade(std::vector<std::string> botToys, std::int32_t reward);
  // The swap credits the bot's toys, in one save.
  void ReceiveTrade(const std::vector<std::string>& botToys);
  // The claim (plain or through the ad) pays `coins` and ends the saved trade, in one save.
  void ClaimTrade(std::int32_t coins);
  const TradeInProgress& Trade() const { return trade_; }
  // Buys one purchase of the item with coins; false when the coins do not suffice (the
  // no-coins pop-up opens) or the profile has no entry for it.
  bool BuyItem(const TradableScriptable& TR, const engine::Action& action = {});
  const TradableScriptable* GetRandomElementForBot();
  void SaveProfile();

  const Profile& PlayerProfile() const { return playerProfile; }

 protected:
  void OnCreated() override;

 private:
  void ChangeCoins(std::int64_t coins);
  std::vector<TradableScriptable> toys_;
  std::vector<TradableScriptable> pops_;
  bool created_ = false;
  void SortArray();
  void GenerateProfile();
  // False when it was unreadable and no profile kept aside could take its place.
  bool LoadProfile(const std::string& stored);
  ProfileParse ReadProfile(const std::string& stored) const;
  bool KeepUnreadable(const std::string& why);
  bool RestoreKeptAside(engine::KeyValueStore& store, std::string* restoredFrom);
  void SettleSavedTrade(bool profileRead);
  void Credit(const std::string& id);
  std::string KeepAside(engine::KeyValueStore& store);
  engine::KeyValueStore* Store() const;

  Profile playerProfile;
  TradeInProgress trade_;
  bool keepSavedTrade_ = false;  // a saved trade this run cannot settle stays as found
};

}  // namespace toyswap
