/*
 * Keeps the player's coins and owned counts in memory and writes them, encrypted, to the key-value
 * store together with the trade under way. At creation the stored profile is loaded, replaced by
 * one kept aside or started afresh; then a trade left by the last run is settled and the shelves
 * are filled. After that, a change edits playerProfile and trade_ first and ends in SaveProfile,
 * which puts both in one flush. A trade runs from TradedIdem through AcceptTrade and ReceiveTrade
 * to ClaimTrade, or ends early in ReturnTableToys, and each step leaves a state that
 * SettleSavedTrade can finish after an exit.
 */
#include "game/economy/PriceManager.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "game/economy/QuorvaneAES.h"
#include "game/flow/ViewManager.h"
#include "game/fx/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace toyswap {
namespace {

constexpr const char* kProfileKey = "PlayerProfile";
constexpr const char* kUnreadableKey = "PlayerProfile.unreadable";
constexpr const char* kTradeKey = "TradeInProgress";

std::string Joined(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) {
    if (!out.empty()) out += ", ";
    out += id;
  }
  return out;
}

bool ClampNegativeCounts(Profile& profile) {
  bool clamped = false;
  for (CostElement& e : profile.TradableItems) {
    if (e.OwnedAmount < 0) {
      e.OwnedAmount = 0;
      clamped = true;
    }
  }
  return clamped;
}

// The number of a key a profile was kept aside under: 1 for the first, n for ".n", 0 for
// any other key.
int KeptAsideNumber(std::string_view key) {
  const std::string_view base = kUnreadableKey;
  if (key.substr(0, base.size()) != base) return 0;
  key.remove_prefix(base.size());
  if (key.empty()) return 1;
  // At most nine digits may follow the dot, so the number built below stays under 1000000000 and
  // fits an int. A lone "." is refused too.
  if (key.size() < 2 || key[0] != '.' || key.size() > 10) return 0;
  int n = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // Numbering goes from the bare key straight to ".2", so ".0" and ".1" are not keys that
  // KeepAside makes.
  return n >= 2 ? n : 0;
}

// Adds in 64 bits and clamps to the 32-bit limits: 2147483647 plus 1 stays 2147483647. The callers
// pass amounts of 32-bit size, so the 64-bit sum itself cannot overflow.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace

void PriceManager::SetCatalogue(std::vector<TradableScriptable> toys,
                                std::vector<TradableScriptable> pops) {
  // SortArray keeps pointers into these vectors; replacing them after creation would leave the
  // shelves dangling.
  if (created_) {
    engine::Log::Error("the catalogue is set before the game starts; this late change is ignored");
    return;
  }
  toys_ = std::move(toys);
  pops_ = std::move(pops);
}

// The order matters. A duplicate leaves before it touches the store. The saved trade is marked as
// kept before the profile is read, because reading can already call SaveProfile, which would
// otherwise delete the trade while trade_ is empty. Settling needs the profile in place.
void PriceManager::OnCreated() {
  created_ = true;
  if (!instance.TryRegister(this)) {
    GetScene().Destroy(this);
    return;
  }
  engine::KeyValueStore* store = Store();
  // A trade saved by the last run stays until it is settled below.
  keepSavedTrade_ = store && store->HasKey(kTradeKey);
  bool profileRead = true;
  if (store && store->HasKey(kProfileKey) &&
      store->TypeOf(kProfileKey) != engine::KeyValueStore::Type::String) {
    profileRead = KeepUnreadable("it is not text");
  } else {
    const std::string stored = store ? store->GetString(kProfileKey) : std::string{};
    // Without a store the text is empty as well, so the game runs on a fresh profile that is not
    // saved.
    if (stored.empty()) {
      GenerateProfile();
    } else {
      profileRead = LoadProfile(stored);
    }
  }
  SettleSavedTrade(profileRead);
  SortArray();
}

engine::KeyValueStore* PriceManager::Store() const {
  return GetScene().Find<engine::KeyValueStore>();
}

// Leaves playerProfile alone, so RestoreKeptAside can try one kept text after another and take
// over only the first that parses.
ProfileParse PriceManager::ReadProfile(const std::string& stored) const {
  const auto plain = QuorvaneAES::TryAesDecrypt(stored, ProfileKey);
  if (!plain) return {std::nullopt, "it does not decrypt under the profile key"};
  return ProfileFromJson(StripControlCharacters(*plain));
}

bool PriceManager::LoadProfile(const std::string& stored) {
  ProfileParse parsed = ReadProfile(stored);
  if (!parsed.profile) return KeepUnreadable(parsed.error);
  playerProfile = std::move(*parsed.profile);
  if (ClampNegativeCounts(playerProfile)) {
    // The rest of the profile is the player's and stays; the text as found is kept too,
    // before the corrected profile is saved over it.
    engine::KeyValueStore* store = Store();
    // Must come before SaveProfile, since KeepAside copies whatever is under the profile key at
    // that moment.
    const std::string key = store ? KeepAside(*store) : std::string{};
    engine::Log::Warning(
        "the saved profile had negative owned counts; they count as 0 (the profile as found "
        "is kept under \"" +
        key + "\")");
    SaveProfile();
  }
  return true;
}

// Finishes what the last run left open. Toys still on the table go back to the player; an accepted
// trade pays the bot's toys and the reward. With a count of 2 and one such toy on the table, the
// count is 3 again. If the trade or its profile cannot be read, nothing is paid and the saved text
// stays.
void PriceManager::SettleSavedTrade(bool profileRead) {
  engine::KeyValueStore* store = Store();
  if (!store || !store->HasKey(kTradeKey)) return;
  std::optional<TradeInProgress> saved;
  std::string why = "it is not text";
  if (store->TypeOf(kTradeKey) == engine::KeyValueStore::Type::String) {
    const auto plain = QuorvaneAES::TryAesDecrypt(store->GetString(kTradeKey), ProfileKey);
    why = "it does not decrypt under the profile key";
    if (plain) {
      saved = TradeFromJson(StripControlCharacters(*plain));
      why = "it is not a trade";
    }
  }
  if (!saved || !profileRead) {
    // Left exactly as found: it belongs to the profile that this run cannot read, or a
    // later version may read it.
    keepSavedTrade_ = true;
    engine::Log::Warning("the trade under way at the last exit cannot be settled (" +
                         (saved ? std::string("the profile it belongs to cannot be read") : why) +
                         "); it stays in the store under \"" + kTradeKey + "\"");
    return;
  }
  if (!saved->Table.empty()) {
    for (const std::string& id : saved->Table)
      Credit(id);
    engine::Log::Info("the last run ended with toys on the table; they are back on the shelf: " +
                      Joined(saved->Table));
  }
  // After the swap BotToys is already empty while Accepted still holds, so only the reward is paid
  // and the toys are not credited twice.
  if (saved->Accepted) {
    for (const std::string& id : saved->BotToys)
      Credit(id);
    playerProfile.Coins = SaturatingAdd(playerProfile.Coins, saved->Reward);
    engine::Log::Info("the last run ended before the claim of an accepted trade; it is paid now: " +
                      std::to_string(saved->Reward) + " coins" +
                      (saved->BotToys.empty() ? std::string() : " and " + Joined(saved->BotToys)));
  }
  // With trade_ empty and the keep flag down, SaveProfile deletes the saved trade in the same
  // flush that stores the credits, so the next start cannot pay it again.
  trade_ = {};
  keepSavedTrade_ = false;
  SaveProfile();
}

// Returns true when an older profile took over, which lets the saved trade be settled on it, and
// false when a fresh one was started. The value is copied aside first because both ways overwrite
// the profile key.
bool PriceManager::KeepUnreadable(const std::string& why) {
  // Nothing the player had is destroyed: the unreadable value is kept. The newest profile
  // kept aside earlier that this run reads takes its place (one kept aside by a start with
  // another key, say); only when there is none does a fresh profile start.
  engine::KeyValueStore* store = Store();
  const std::string key = store ? KeepAside(*store) : std::string{};
  std::string restoredFrom;
  if (store && RestoreKeptAside(*store, &restoredFrom)) {
    engine::Log::Warning("the saved profile cannot be read (" + why + "); it is kept under \"" +
                         key + "\" and the profile kept under \"" + restoredFrom +
                         "\" is played on");
    SaveProfile();
    return true;
  }
  engine::Log::Warning("the saved profile cannot be read (" + why + "); it is kept under \"" + key +
                       "\" and a new profile is started");
  GenerateProfile();
  return false;
}

bool PriceManager::RestoreKeptAside(engine::KeyValueStore& store, std::string* restoredFrom) {
  std::vector<std::pair<int, std::string>> kept;
  // The value just set aside is among these keys too; it fails the type test or ReadProfile and is
  // passed over.
  for (const std::string& key : store.Keys()) {
    if (const int n = KeptAsideNumber(key); n > 0) kept.emplace_back(n, key);
  }
  // Kept under the first free number, so the highest is the newest.
  std::sort(kept.begin(), kept.end(), std::greater<>());
  for (const auto& [n, key] : kept) {
    if (store.TypeOf(key) != engine::KeyValueStore::Type::String) continue;
    ProfileParse parsed = ReadProfile(store.GetString(key));
    if (!parsed.profile) continue;
    playerProfile = std::move(*parsed.profile);
    ClampNegativeCounts(playerProfile);
    *restoredFrom = key;
    return true;
  }
  return false;
}

// Returns the key used. It does not flush; the callers' SaveProfile, which follows, does.
std::string PriceManager::KeepAside(engine::KeyValueStore& store) {
  // The value as found, its type too, under a key of its own: the first one that is free
  // or already holds this very value (a damaged profile met again is kept once).
  using Type = engine::KeyValueStore::Type;
  const Type type = store.TypeOf(kProfileKey);
  // The type is compared first, so the getter chosen below matches the type of both values.
  const auto same = [&](const std::string& key) {
    if (store.TypeOf(key) != type) return false;
    switch (type) {
      case Type::Int:
        return store.GetInt(key) == store.GetInt(kProfileKey);
      case Type::Float:
        return store.GetFloat(key) == store.GetFloat(kProfileKey);
      default:
        return store.GetString(key) == store.GetString(kProfileKey);
    }
  };
  std::string key = kUnreadableKey;
  // Goes from the bare key to ".2", ".3" and so on. With the first two taken by other values, the
  // copy lands under ".3".
  for (int n = 2; store.HasKey(key) && !same(key); ++n) {
    key = std::string(kUnreadableKey) + "." + std::to_string(n);
  }
  switch (type) {
    case Type::Int:
      store.SetInt(key, store.GetInt(kProfileKey));
      break;
    case Type::Float:
      store.SetFloat(key, store.GetFloat(kProfileKey));
      break;
    default:
      store.SetString(key, store.GetString(kProfileKey));
      break;
  }
  return key;
}

// Adds to the shelf lists without clearing them, so it may run only once. A record whose category
// does not belong to its array, such as PopsShape among the toys, is logged and gets no shelf, but
// stays in toys_ or pops_.
void PriceManager::SortArray() {
  for (const TradableScriptable& t : toys_) {
    switch (t.ToyCategory) {
      case Category::Popit:
        Popits.push_back(&t);
        break;
      case Category::PlushToys:
        Plushes.push_back(&t);
        break;
      case Category::Spinners:
        Spinners.push_back(&t);
        break;
      case Category::FidgetCubes:
        FidgetCubes.push_back(&t);
        break;
      default:
        engine::Log::Info("Category Does not exist please add it");
        break;
    }
  }
  for (const TradableScriptable& t : pops_) {
    switch (t.ToyCategory) {
      case Category::PopsOther:
        OtherPops.push_back(&t);
        break;
      case Category::PopsAnimals:
        AnimalPops.push_back(&t);
        break;
      case Category::PopsShape:
        ShapePops.push_back(&t);
        break;
      default:
        engine::Log::Info("Category Does not exist please add it");
        break;
    }
  }
}

void PriceManager::GenerateProfile() {
  Profile p;
  p.Coins = 200;
  p.FinisedGame = false;
  // Unlocked items start with 3 pieces, locked ones with 0. The entries with 0 are needed: BuyItem
  // and Credit count up existing entries and do not create one.
  const auto add = [&](const TradableScriptable& t) {
    p.TradableItems.push_back({ItemId(t), t.Lock == LockType::None ? 3 : 0});
  };
  for (const TradableScriptable& t : toys_)
    add(t);
  for (const TradableScriptable& t : pops_)
    add(t);
  playerProfile = std::move(p);
  SaveProfile();
}

// Writes profile and trade, then flushes once, so counts and table are stored together. A trade
// under way takes over the trade key even from one that was being kept; with no trade under way
// the key is deleted unless it is being kept.
void PriceManager::SaveProfile() {
  engine::KeyValueStore* store = Store();
  if (!store) return;
  store->SetString(kProfileKey, QuorvaneAES::AesEncrypt(ProfileToJson(playerProfile), ProfileKey));
  // The trade under way goes in the same flush as the counts it changed.
  if (!trade_.Empty()) {
    store->SetString(kTradeKey, QuorvaneAES::AesEncrypt(TradeToJson(trade_), ProfileKey));
    keepSavedTrade_ = false;
  } else if (!keepSavedTrade_) {
    store->DeleteKey(kTradeKey);
  }
  store->Flush();
}

bool PriceManager::CanUserAfford(std::int32_t amount) const {
  // Widened because subtracting a negative amount could overflow 32 bits. A balance of 200 affords
  // a price of exactly 200.
  return static_cast<std::int64_t>(playerProfile.Coins) - amount >= 0;
}

void PriceManager::AddCoins(std::int32_t coins) {
  ChangeCoins(coins);
}

// Takes 64 bits so that BuyItem can pass a negated 32-bit price. Listeners run before the save and
// already see the new balance.
void PriceManager::ChangeCoins(std::int64_t coins) {
  playerProfile.Coins = SaturatingAdd(playerProfile.Coins, coins);
  OnCoinChanged.Invoke();
  SaveProfile();
}

const TradableScriptable* PriceManager::Record(const std::string& id) const {
  for (const auto* list : {&toys_, &pops_}) {
    for (const TradableScriptable& record : *list) {
      // The identifier is worked out anew for each record, so a lookup walks the catalogue up to
      // the match.
      if (ItemId(record) == id) return &record;
    }
  }
  return nullptr;
}

std::int32_t PriceManager::DoesUserOwnItem(const std::string& id) const {
  for (const CostElement& e : playerProfile.TradableItems) {
    if (e.ID == id) return e.OwnedAmount;
  }
  return 0;
}

// Returns the count left: 3 gives 2. A result of 0 can mean that the last piece was just taken,
// that none was owned or that there is no entry; only in the first case does the toy join the
// table.
std::int32_t PriceManager::TradedIdem(const std::string& id) {
  for (CostElement& e : playerProfile.TradableItems) {
    if (e.ID != id) continue;
    if (e.OwnedAmount > 0) {
      --e.OwnedAmount;
      // Goes into the same save as the lowered count, so a piece taken off the shelf is found on
      // the saved table after an exit.
      trade_.Table.push_back(id);
    }
    SaveProfile();
    return e.OwnedAmount;
  }
  return 0;
}

void PriceManager::AddTradedIdem(const std::string& id) {
  for (CostElement& e : playerProfile.TradableItems) {
    if (e.ID != id) continue;
    e.OwnedAmount = SaturatingAdd(e.OwnedAmount, 1);
    SaveProfile();
  }
}

// Unlike AddTradedIdem it does not save, so callers can credit several toys and end the trade in
// one flush.
void PriceManager::Credit(const std::string& id) {
  for (CostElement& e : playerProfile.TradableItems) {
    if (e.ID == id) e.OwnedAmount = SaturatingAdd(e.OwnedAmount, 1);
  }
}

// Credits the identifiers passed in, not trade_.Table, so the caller's list must match what was
// dropped.
void PriceManager::ReturnTableToys(const std::vector<std::string>& ids) {
  for (const std::string& id : ids)
    Credit(id);
  trade_ = {};
  SaveProfile();
}

// Changes no coins or counts yet. Clearing the table is what keeps a restart from handing the
// traded toys back; the bot's toys and the reward are recorded so that a restart can pay them.
void PriceManager::AcceptTrade(std::vector<std::string> botToys, std::int32_t reward) {
  trade_.Table.clear();
  trade_.Accepted = true;
  trade_.BotToys = std::move(botToys);
  trade_.Reward = reward;
  SaveProfile();
}

void PriceManager::ReceiveTrade(const std::vector<std::string>& botToys) {
  for (const std::string& id : botToys)
    Credit(id);
  // Accepted and Reward stay set, since the coins are still owed until ClaimTrade.
  trade_.Table.clear();
  trade_.BotToys.clear();
  SaveProfile();
}

// Pays the amount passed in, which need not equal the recorded reward. The trade is emptied first
// so that the save inside ChangeCoins removes it along with storing the new balance.
void PriceManager::ClaimTrade(std::int32_t coins) {
  trade_ = {};
  ChangeCoins(coins);  // saves
}

// Affordability is tested before the entry is looked up, so the no-coins pop-up can open even for
// an item the profile does not list. The action runs only after a completed purchase.
bool PriceManager::BuyItem(const TradableScriptable& TR, const engine::Action& action) {
  if (!CanUserAfford(TR.Price)) {
    if (ViewManager* view = ViewManager::Instance()) view->OpenNoCoinsPop();
    return false;
  }
  const std::string id = ItemId(TR);
  for (CostElement& e : playerProfile.TradableItems) {
    if (e.ID != id) continue;
    // Raised before the coins change, because ChangeCoins saves: goods and payment then reach the
    // store in the same flush.
    e.OwnedAmount = SaturatingAdd(e.OwnedAmount, TR.AmountAwarded);
    ChangeCoins(-static_cast<std::int64_t>(TR.Price));  // a price of INT_MIN must not overflow
    SaveProfile();
    if (AudioManager* audio = AudioManager::Instance()) audio->Shot("Get");
    engine::RunIfSet(action);
    return true;
  }
  return false;
}

// Draws from the toys only, not the pop-its, and returns null when there are none. The pointer
// refers into toys_ and stays valid as long as the manager lives.
const TradableScriptable* PriceManager::GetRandomElementForBot() {
  if (toys_.empty()) return nullptr;
  const int n = static_cast<int>(toys_.size());
  const int r = GetScene().Rng().Range(0, n);  // every toy, the last one too
  return &toys_[static_cast<std::size_t>(r)];
}

}  // namespace toyswap
