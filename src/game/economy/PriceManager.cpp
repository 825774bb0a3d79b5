#include "game/economy/PriceManager.h"

#include <limits>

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

std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace

void PriceManager::OnCreated() {
  if (!instance.TryRegister(this)) {
    GetScene().Destroy(this);
    return;
  }
  engine::KeyValueStore* store = Store();
  if (store && store->HasKey(kProfileKey) &&
      store->TypeOf(kProfileKey) != engine::KeyValueStore::Type::String) {
    KeepUnreadable("it is not text");
  } else {
    const std::string stored = store ? store->GetString(kProfileKey) : std::string{};
    if (stored.empty()) {
      GenerateProfile();
    } else {
      LoadProfile(stored);
    }
  }
  SortArray();
}

engine::KeyValueStore* PriceManager::Store() const {
  return GetScene().Find<engine::KeyValueStore>();
}

void PriceManager::LoadProfile(const std::string& stored) {
  const auto plain = QuorvaneAES::TryAesDecrypt(stored, ProfileKey);
  if (!plain) {
    KeepUnreadable("it does not decrypt under the profile key");
    return;
  }
  ProfileParse parsed = ProfileFromJson(StripControlCharacters(*plain));
  if (!parsed.profile) {
    KeepUnreadable(parsed.error);
    return;
  }
  playerProfile = std::move(*parsed.profile);
  bool clamped = false;
  for (CostElement& e : playerProfile.TradableItems) {
    if (e.OwnedAmount < 0) {
      e.OwnedAmount = 0;
      clamped = true;
    }
  }
  if (clamped) {
    // The rest of the profile is the player's and stays; the text as found is kept too,
    // before the corrected profile is saved over it.
    engine::KeyValueStore* store = Store();
    const std::string key = store ? KeepAside(*store) : std::string{};
    engine::Log::Warning(
        "the saved profile had negative owned counts; they count as 0 (the profile as found "
        "is kept under \"" +
        key + "\")");
    SaveProfile();
  }
}

void PriceManager::KeepUnreadable(const std::string& why) {
  // Nothing the player had is destroyed: the unreadable value is kept, and a fresh profile
  // takes its place.
  engine::KeyValueStore* store = Store();
  const std::string key = store ? KeepAside(*store) : std::string{};
  engine::Log::Warning("the saved profile cannot be read (" + why + "); it is kept under \"" + key +
                       "\" and a new profile is started");
  GenerateProfile();
}

std::string PriceManager::KeepAside(engine::KeyValueStore& store) {
  // The value as found, its type too, under a key of its own: the first one that is free
  // or already holds this very value (a damaged profile met again is kept once).
  using Type = engine::KeyValueStore::Type;
  const Type type = store.TypeOf(kProfileKey);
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

void PriceManager::SortArray() {
  for (const TradableScriptable& t : Toys) {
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
  for (const TradableScriptable& t : Pops) {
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
  const auto add = [&](const TradableScriptable& t) {
    p.TradableItems.push_back({ItemId(t), t.Lock == LockType::None ? 3 : 0});
  };
  for (const TradableScriptable& t : Toys)
    add(t);
  for (const TradableScriptable& t : Pops)
    add(t);
  playerProfile = std::move(p);
  SaveProfile();
}

void PriceManager::SaveProfile() {
  engine::KeyValueStore* store = Store();
  if (!store) return;
  store->SetString(kProfileKey, QuorvaneAES::AesEncrypt(ProfileToJson(playerProfile), ProfileKey));
  store->Flush();
}

bool PriceManager::CanUserAfford(std::int32_t amount) const {
  return static_cast<std::int64_t>(playerProfile.Coins) - amount >= 0;
}

void PriceManager::AddCoins(std::int32_t coins) {
  ChangeCoins(coins);
}

void PriceManager::ChangeCoins(std::int64_t coins) {
  playerProfile.Coins = SaturatingAdd(playerProfile.Coins, coins);
  OnCoinChanged.Invoke();
  SaveProfile();
}

std::int32_t PriceManager::DoesUserOwnItem(const std::string& id) const {
  for (const CostElement& e : playerProfile.TradableItems) {
    if (e.ID == id) return e.OwnedAmount;
  }
  return 0;
}

std::int32_t PriceManager::TradedIdem(const std::string& id) {
  for (CostElement& e : playerProfile.TradableItems) {
    if (e.ID != id) continue;
    e.OwnedAmount = e.OwnedAmount > 0 ? e.OwnedAmount - 1 : 0;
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

bool PriceManager::BuyItem(const TradableScriptable& TR, const engine::Action& action) {
  if (!CanUserAfford(TR.Price)) {
    if (ViewManager* view = ViewManager::Instance()) view->OpenNoCoinsPop();
    return false;
  }
  const std::string id = ItemId(TR);
  for (CostElement& e : playerProfile.TradableItems) {
    if (e.ID != id) continue;
    e.OwnedAmount = SaturatingAdd(e.OwnedAmount, TR.AmountAwarded);
    ChangeCoins(-static_cast<std::int64_t>(TR.Price));  // a price of INT_MIN must not overflow
    SaveProfile();
    if (AudioManager* audio = AudioManager::Instance()) audio->Shot("Get");
    engine::RunIfSet(action);
    return true;
  }
  return false;
}

const TradableScriptable* PriceManager::GetRandomElementForBot() {
  if (Toys.empty()) return nullptr;
  const int n = static_cast<int>(Toys.size());
  const int r = GetScene().Rng().Range(0, n);  // every toy, the last one too
  return &Toys[static_cast<std::size_t>(r)];
}

}  // namespace toyswap
