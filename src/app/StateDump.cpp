/*
 * Describes the running game as JSON: DumpState the whole of it, InspectObject a single object.
 * DumpState gathers from the price, view and trade table managers, from named scene objects and
 * from the store. A source that is absent still gets its keys, with a null, zero or empty value,
 * so a reader finds the same top-level keys in every dump. The JSON type keeps insertion order, so
 * the order of the statements is the order of the output. InspectObject differs in that it leaves
 * out the keys of components the object doesn't have.
 */
#include "app/StateDump.h"

#include "game/economy/PriceManager.h"
#include "game/flow/ViewManager.h"
#include "game/pop/PopButton.h"
#include "game/pop/PopDump.h"
#include "game/shelf/TradableBtn.h"
#include "platform/input/Reach.h"
#include "game/trade/InstatiatedSprite.h"
#include "game/trade/TradeTableManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace toyswap {
namespace {

using Json = nlohmann::ordered_json;

// The panels, pop-ups and notices that `active` reports when they are shown.
constexpr const char* kOverlays[] = {"WinPanel",        "LosePanel",   "PopUpNoCoins",
                                     "BotAngryMessage", "AdsNotready", "FingerTutorial",
                                     "RateUsPopUp",     "ThePopUp",    "Feedback"};

// A reference that yields no object counts as not shown, and so does an object whose parent is
// inactive.
bool Shown(const engine::Ref<engine::GameObject>& ref) {
  const engine::GameObject* o = ref.Get();
  return o && o->ActiveInHierarchy();
}

Json Vec(engine::Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}

// Lists the toys among the holder's direct children, in child order. Other children are passed
// over, the same toy twice is listed twice, and a null holder gives an empty array.
Json TableSide(engine::GameObject* holder) {
  Json ids = Json::array();
  if (!holder) return ids;
  for (engine::GameObject* child : holder->Children()) {
    if (auto* toy = child->GetComponent<InstatiatedSprite>()) ids.push_back(toy->ItemID());
  }
  return ids;
}

// Asks for the type first and reads with the matching getter, so whole numbers, floats and texts
// keep their own JSON types. A key without a value gives null.
Json StoreValue(const engine::KeyValueStore& store, const std::string& key) {
  switch (store.TypeOf(key)) {
    case engine::KeyValueStore::Type::Int:
      return store.GetInt(key);
    case engine::KeyValueStore::Type::Float:
      return store.GetFloat(key);
    case engine::KeyValueStore::Type::String:
      return store.GetString(key);
    case engine::KeyValueStore::Type::None:
      break;
  }
  return nullptr;
}

}  // namespace

// The order of the tests decides when several canvases are active: consent wins over trade, trade
// over pop, pop over menu. Consent is looked up by name in the scene, so it is reported even
// without a ViewManager. The result views string literals and stays valid after the call.
std::string_view CurrentScreen(engine::Scene& scene) {
  if (engine::GameObject* consent = scene.Find("ConsentCanvas")) {
    if (consent->ActiveInHierarchy()) return "consent";
  }
  ViewManager* view = ViewManager::Instance();
  if (!view) return "";
  if (Shown(view->GameCanvas)) return "trade";
  if (Shown(view->PopCanvas)) return "pop";
  if (Shown(view->MainMenuCanvas)) return "menu";
  return "";
}

Json DumpState(engine::Scene& scene) {
  Json out = Json::object();
  out["screen"] = CurrentScreen(scene);
  PriceManager* pm = PriceManager::Instance();
  out["coins"] = pm ? pm->GetCoins() : 0;
  Json owned = Json::object();
  if (pm) {
    for (const CostElement& e : pm->PlayerProfile().TradableItems) {
      // For an ID listed twice the first entry wins: amounts 2 and then 5 are reported as 2.
      if (!owned.contains(e.ID)) owned[e.ID] = e.OwnedAmount;
    }
  }
  out["owned"] = std::move(owned);
  ViewManager* view = ViewManager::Instance();
  out["table"] = Json{{"player", TableSide(view ? view->UserHolder.Get() : nullptr)},
                      {"bot", TableSide(view ? view->BotHolder.Get() : nullptr)}};
  // The trade under way as the store keeps it: the toys on the table, an accepted trade's
  // bot toys not yet credited and its reward not yet claimed.
  if (pm) {
    const TradeInProgress& t = pm->Trade();
    out["trade"] = Json{
        {"table", t.Table}, {"accepted", t.Accepted}, {"botToys", t.BotToys}, {"reward", t.Reward}};
  } else {
    // Null says there is no PriceManager; an object with an empty table says there is one but no
    // toys lie on the table.
    out["trade"] = nullptr;
  }
  const TradeTableManager* trade = TradeTableManager::Instance();
  out["scores"] =
      Json{{"user", trade ? trade->UserScore : 0}, {"bot", trade ? trade->BotScore : 0}};
  // Null here means no trade table manager, which a reader can tell from a plain false. The scores
  // above fall back to 0 instead, so 0 alone doesn't show that a table exists.
  out["canAct"] = trade ? Json(trade->CanAct()) : Json(nullptr);
  out["tableLocked"] = trade ? Json(trade->IsLocked()) : Json(nullptr);
  const engine::Slider* slider = view ? view->FairnessSlider.Get() : nullptr;
  out["slider"] = slider ? Json(slider->Value()) : Json(nullptr);
  Json active = Json::array();
  // The names come out in the order of kOverlays, whatever order the panels were opened in, so two
  // dumps can be compared directly.
  for (const char* name : kOverlays) {
    const engine::GameObject* o = scene.Find(name);
    if (o && o->ActiveInHierarchy()) active.push_back(name);
  }
  // The ad overlay's root always exists; the ad is on screen while its canvas shows.
  if (const engine::GameObject* ad = scene.Find("AdOverlay/AdCanvas");
      ad && ad->ActiveInHierarchy()) {
    active.push_back("AdOverlay");
  }
  out["active"] = std::move(active);
  Json shelf = Json::array();
  Json inView = Json::array();  // the shelf's buttons a finger can reach now
  if (view) {
    // Within this block `trade` is a bool and hides the manager pointer of the same name above.
    const bool trade = Shown(view->GameCanvas);
    // Trade is preferred over pop, as in CurrentScreen, and with neither shown both lists stay
    // empty. Consent is not looked at here, so "screen" can say "consent" while the shelf is still
    // listed.
    engine::GameObject* content =
        trade ? view->ScorllerContent.Get()
              : (Shown(view->PopCanvas) ? view->PopsScorllerContent.Get() : nullptr);
    if (content) {
      for (engine::GameObject* child : content->Children()) {
        std::string id;
        if (auto* b = child->GetComponent<TradableBtn>()) id = b->ItemId();
        // Runs after the TradableBtn test, so on a child with both components the PopButton's id
        // is the one kept. A child with neither keeps an empty id and is skipped.
        if (auto* b = child->GetComponent<PopButton>()) id = b->ItemId();
        if (id.empty()) continue;
        // Has to come before the move below, which leaves `id` without its text. Both lists share
        // one order, and shelfInView holds only ids that are also in shelf: with A, B and C on the
        // shelf and A scrolled away, it is B, C.
        if (engine::ReachOf(child).reaches) inView.push_back(id);
        shelf.push_back(std::move(id));
      }
    }
  }
  out["shelf"] = std::move(shelf);
  out["shelfInView"] = std::move(inView);
  out["pop"] = PopDump(scene);
  Json store = Json::object();
  if (const engine::KeyValueStore* kv = scene.Find<engine::KeyValueStore>()) {
    // Every key is written out, not just those the fields above draw on. Without a store the
    // object stays empty.
    for (const std::string& key : kv->Keys())
      store[key] = StoreValue(*kv, key);
  }
  out["store"] = std::move(store);
  return out;
}

// The transform fields are there for any object; the rest depends on its components, so a reader
// must test for "color", "order", "text" and "rect" before using them.
Json InspectObject(const engine::GameObject& o) {
  Json out = Json::object();
  out["name"] = o.Name();
  out["active"] = o.ActiveInHierarchy();
  out["position"] = Vec(o.Position());
  out["local"] = Vec(o.LocalPosition());
  out["scale"] = Vec(o.LocalScale());
  out["rotation"] = Vec(o.LocalEuler());
  // A sprite is asked for first, and a UI graphic only when there is none, so "color" has one
  // source. "order" appears for sprites alone.
  if (const auto* sprite = o.GetComponent<engine::SpriteRenderer>()) {
    const engine::Color c = sprite->GetColor();
    out["color"] = Json::array({c.r, c.g, c.b, c.a});
    out["order"] = sprite->SortingOrder();
  } else if (const auto* graphic = o.GetComponent<engine::Graphic>()) {
    const engine::Color c = graphic->GetColor();
    out["color"] = Json::array({c.r, c.g, c.b, c.a});
  }
  if (const auto* text = o.GetComponent<engine::Text>()) out["text"] = text->GetText();
  // Where a piece of UI lies on the screen, in reference pixels: left, bottom, right, top.
  if (const auto* rect = o.GetComponent<engine::RectTransform>()) {
    const engine::Rect r = rect->ScreenRect();
    out["rect"] = Json::array({r.min.x, r.min.y, r.max.x, r.max.y});
  }
  return out;
}

}  // namespace toyswap
