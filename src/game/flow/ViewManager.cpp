#include "game/flow/ViewManager.h"
#include "game/trade/TableLayout.h"

#include <vector>

#include "game/economy/PriceManager.h"
#include "game/flow/GameManager.h"
#include "game/fx/EffectBurst.h"
#include "game/fx/TutorialHint.h"
#include "game/panels/WinPanel.h"
#include "game/pop/PopButton.h"
#include "game/pop/PopStage.h"
#include "game/pop/PopStage.h"
#include "game/shelf/TradableBtn.h"
#include "game/trade/InstatiatedSprite.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTweens.h"

namespace toyswap {
namespace {

constexpr const char* kTutorialKey = "tutorial";
constexpr float kShelfStep = 0.08f;  // seconds between two shelf buttons

// A reference that is unset or whose object is gone is passed over, so callers need not check
// which parts the scene has.
void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* o = ref.Get()) o->SetActive(active);
}

// The item identifiers of the table toys under a holder, in child order.
std::vector<std::string> ToyIds(engine::GameObject* holder) {
  std::vector<std::string> ids;
  // A missing holder counts as an empty pile; below, children without an InstatiatedSprite are
  // left out.
  if (!holder) return ids;
  for (engine::GameObject* child : holder->Children()) {
    if (auto* toy = child->GetComponent<InstatiatedSprite>()) ids.push_back(toy->ItemID());
  }
  return ids;
}

}  // namespace

void ViewManager::OnCreated() {
  if (!instance.TryRegister(this)) {
    GetScene().Destroy(Object());
    return;
  }
  LastOpenTab = -1;
  Layer = 1;
}

void ViewManager::OnStart() {
  // The listener lives as long as the scene; it is never removed.
  if (GameManager* gm = GameManager::Instance()) {
    // The listener holds a Ref instead of a bare pointer, so a reset raised after this view is
    // destroyed finds null and does nothing.
    gm->OnResetGame.Add([self = engine::Ref<ViewManager>(this)] {
      if (ViewManager* view = self.Get()) view->Reset();
    });
  }
}

void ViewManager::StartApp() {
  SetActive(MainMenuCanvas, true);
  ShowMenuCoins();
}

void ViewManager::ShowMenuCoins() {
  // The menu shows the balance too, without the way home it is already at.
  SetActive(CoinsCanvas, true);
  SetActive(HomeBtn, false);
}

// Runs the action while the screen is fully black, so the switch itself is not seen. The steps
// are: alpha to 0 and the object shown, 0.25 s to black, the action, a 0.1 s hold, 0.25 s back,
// the object hidden. Because the action runs later, callers capture a Ref to the view and test it
// again.
void ViewManager::FadeToBlackandOut(engine::Action DoSomething) {
  engine::GameObject* fade = FadeObject.Get();
  engine::Image* image = fade ? fade->GetComponent<engine::Image>() : nullptr;
  if (!image) {
    engine::RunIfSet(DoSomething);  // no fade in this scene: act at once
    return;
  }
  const engine::Ref<engine::GameObject> fadeRef(fade);
  engine::Sequence::Create(GetScene())
      .Append(engine::TweenFade(image, 0.0f, 0.0f).OnComplete([fadeRef] {
        if (engine::GameObject* o = fadeRef.Get()) o->SetActive(true);
      }))
      .Append(engine::TweenFade(image, 1.0f, 0.25f).OnComplete(std::move(DoSomething)))
      .AppendInterval(0.1f)
      .Append(engine::TweenFade(image, 0.0f, 0.25f).OnComplete([fadeRef] {
        if (engine::GameObject* o = fadeRef.Get()) o->SetActive(false);
      }))
      .Play();
}

void ViewManager::StartTradeGame() {
  FadeToBlackandOut([self = engine::Ref<ViewManager>(this)] {
    ViewManager* v = self.Get();
    if (!v) return;
    // The reset comes first: it leaves LastOpenTab at -1, so GenerateToys(0) below counts as a
    // change of tab and rebuilds the shelf. The canvases are all hidden before the wanted ones are
    // shown, since GameCanvas and CoinsCanvas are among those hidden.
    if (GameManager* gm = GameManager::Instance()) gm->Reset();
    if (engine::GameObject* board = v->PopToy.Get()) v->GetScene().Destroy(board);
    v->HideAllCanvases();
    SetActive(v->HomeBtn, true);
    SetActive(v->GameCanvas, true);
    SetActive(v->CoinsCanvas, true);
    SetActive(v->TradeTable, true);
    v->GenerateToys(0);
  });
}

void ViewManager::GoHome() {
  FadeToBlackandOut([self = engine::Ref<ViewManager>(this)] {
    ViewManager* v = self.Get();
    if (!v) return;
    if (engine::GameObject* board = v->PopToy.Get()) v->GetScene().Destroy(board);
    SetActive(v->TradeTable, false);
    v->HideAllCanvases();
    SetActive(v->MainMenuCanvas, true);
    // The toys the player had put on the table come back; the bot's are not credited. A
    // trade that closed while the fade ran has settled the toys already: a win traded
    // them away, a loss gave them back. Returning them again would make toys from nothing.
    // A trade the bot accepted is the player's: the reset honours it instead.
    PriceManager* pm = PriceManager::Instance();
    if (pm && !v->tradeClosed && !pm->Trade().Accepted)
      pm->ReturnTableToys(ToyIds(v->UserHolder.Get()));
    if (GameManager* gm = GameManager::Instance()) gm->Reset();
    v->ShowMenuCoins();  // after the reset, which brings the home button back
  });
}

void ViewManager::StartPopGame() {
  FadeToBlackandOut([self = engine::Ref<ViewManager>(this)] {
    ViewManager* v = self.Get();
    if (!v) return;
    // Both shelves share LastOpenTab. If the trade shelf was last on tab 0, GeneratePops(0) would
    // return early without this reset, which moves the value to -1.
    if (GameManager* gm = GameManager::Instance()) gm->Reset();
    if (engine::GameObject* board = v->PopToy.Get()) v->GetScene().Destroy(board);
    SetActive(v->HomeBtn, true);
    v->HideAllCanvases();
    SetActive(v->PopCanvas, true);
    SetActive(v->CoinsCanvas, true);
    SetActive(v->TradeTable, false);
    v->GeneratePops(0);
    PriceManager* pm = PriceManager::Instance();
    // The pop game opens with the first shape board; the old board was destroyed above, so
    // CreateToy builds a new one even for the same item.
    if (pm && !pm->ShapePops.empty()) {
      const TradableScriptable* first = pm->ShapePops.front();
      v->CreateToy(first->PopPrefab, first);
    }
  });
}

// Hides the result panels as well as the screens. CoinsCanvas is included, so a screen that shows
// coins must turn it on again afterwards.
void ViewManager::HideAllCanvases() {
  for (const auto* canvas :
       {&WinPanel, &LosePanel, &GameCanvas, &PopCanvas, &CoinsCanvas, &MainMenuCanvas}) {
    SetActive(*canvas, false);
  }
}

void ViewManager::Reset() {
  HonourAcceptedTrade();
  tradeClosed = false;
  DisableEnableUserButtons(false);
  engine::Scene& scene = GetScene();
  scene.DestroyChildren(UserHolder.Get());
  scene.DestroyChildren(BotHolder.Get());
  // A swap stopped midway leaves the piles shrunk and aside.
  for (const auto& [holder, place] : {std::pair{UserHolder, table_layout::kUserHolder},
                                      std::pair{BotHolder, table_layout::kBotHolder}}) {
    if (engine::GameObject* h = holder.Get()) {
      h->SetLocalPosition(place);
      h->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
  }
  // Stars of a landing that the table's hiding cut short never play on and never remove
  // themselves: they go with the game.
  if (engine::GameObject* table = TradeTable.Get()) {
    std::vector<engine::GameObject*> bursts;
    for (engine::GameObject* child : table->Children()) {
      if (child->GetComponent<EffectBurst>()) bursts.push_back(child);
    }
    for (engine::GameObject* burst : bursts)
      scene.Destroy(burst);
  }
  SetActive(HomeBtn, true);
  Layer = 1;
  GenerateToys(-1);
  // The shelf is not rebuilt when its tab stays the same: its buttons still show the
  // counts of before the game.
  RefreshShelves();
  if (engine::Slider* slider = FairnessSlider.Get()) slider->SetValue(0.5f);
}

void ViewManager::HonourAcceptedTrade() {
  // The price manager holds the accepted trade until its claim is paid.
  PriceManager* pm = PriceManager::Instance();
  if (!pm || !pm->Trade().Accepted) return;
  // Copied before the toys are credited, so the amount does not depend on what that call does to
  // the stored trade.
  const std::int32_t reward = pm->Trade().Reward;
  // Inside this class the plain name WinPanel means the object reference, so the component type
  // needs its namespace.
  auto* panel = WinPanel ? WinPanel->GetComponent<toyswap::WinPanel>() : nullptr;
  if (!tradeClosed) {
    // Left before the piles had changed sides: the win it would have brought, without
    // the panel. The player's toys went with the trade.
    tradeClosed = true;
    CreditBotToys();
    // With a panel, the amount is only handed over here and PayClaimOnce below pays it; without
    // one, the price manager is asked to pay directly.
    if (panel) {
      panel->SetWinnings(reward);
    } else {
      pm->ClaimTrade(reward);
    }
  }
  // The panel pays its plain claim unless it has paid already.
  if (panel) panel->PayClaimOnce();
}

// Reads the pile from the scene, so it must run while the bot's toys are still under BotHolder.
void ViewManager::CreditBotToys() {
  if (PriceManager* pm = PriceManager::Instance()) pm->ReceiveTrade(ToyIds(BotHolder.Get()));
}

void ViewManager::RefreshShelves() {
  if (engine::GameObject* shelf = ScorllerContent.Get()) {
    for (engine::GameObject* child : shelf->Children()) {
      if (auto* button = child->GetComponent<TradableBtn>()) button->RefreshButton();
    }
  }
  if (engine::GameObject* shelf = PopsScorllerContent.Get()) {
    for (engine::GameObject* child : shelf->Children()) {
      if (auto* button = child->GetComponent<PopButton>()) button->RefreshButton();
    }
  }
}

void ViewManager::OpenNoCoinsPop() {
  SetActive(PopUpNoCoins, true);
}

// Gives each new table toy a higher sorting order, in steps of two: after a reset Layer is 1, so
// the calls return 3, 5, 7 and so on.
std::int32_t ViewManager::GetIncrementLayers() {
  // The counter only grows between two resets; it would take a billion toys to run out.
  if (Layer <= INT32_MAX - 2) Layer += 2;
  return Layer;
}

// Appearance and input change together: a disabled button is drawn at half opacity and its
// collider is switched off. Buttons or components that are absent are skipped.
void ViewManager::DisableEnableUserButtons(bool enable) {
  const engine::Color colour{1.0f, 1.0f, 1.0f, enable ? 1.0f : 0.5f};
  const engine::Ref<engine::GameObject>* buttons[] = {&UserAccept, &UserRefuse, &UserAdd};
  for (const auto* b : buttons) {
    if (engine::GameObject* o = b->Get()) {
      if (auto* sprite = o->GetComponent<engine::SpriteRenderer>()) sprite->SetColor(colour);
    }
  }
  for (const auto* b : buttons) {
    if (engine::GameObject* o = b->Get()) {
      if (auto* collider = o->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(enable);
    }
  }
}

void ViewManager::PlayTutorial() {
  engine::GameObject* finger = FingerTutorial.Get();
  if (auto* hint = finger ? finger->GetComponent<TutorialHint>() : nullptr) hint->ShowDrag();
}

void ViewManager::WinGame(std::int32_t coins) {
  if (tradeClosed) return;  // one result a game: the toys are settled once
  tradeClosed = true;
  SetActive(HomeBtn, false);
  CreditBotToys();
  RefreshShelves();
  if (engine::GameObject* panel = WinPanel.Get()) {
    if (auto* win = panel->GetComponent<toyswap::WinPanel>()) {
      win->ShowWonToys(ToyIds(BotHolder.Get()));
      win->SetWinnings(coins);
    }
    panel->SetActive(true);
  }
}

void ViewManager::LoseGame() {
  if (tradeClosed) return;
  tradeClosed = true;
  SetActive(HomeBtn, false);
  // On a loss the player's own pile goes back to the owned counts and the bot's toys are credited
  // to nobody. The pile itself stays in the scene until the next reset.
  if (PriceManager* pm = PriceManager::Instance()) pm->ReturnTableToys(ToyIds(UserHolder.Get()));
  RefreshShelves();
  SetActive(LosePanel, true);
}

// --- The shelves -------------------------------------------------------------------------

void ViewManager::ColourTabs(const std::vector<engine::Image*>& tabs, engine::Image* selected) {
  for (engine::Image* tab : tabs) {
    if (!tab) continue;
    const bool on = tab == selected;
    tab->SetColor(on ? SelectedTabColor : DeselectedColor);
    tab->SetPixelsPerUnitMultiplier(on ? 10.0f : 1.0f);
    // The art is swapped only when both sprites are set, because a tab that could take one but not
    // the other would not get its look back when the selection moves.
    if (TabSprite && SelectedTabSprite) {
      tab->SetSprite(on ? SelectedTabSprite : TabSprite);
      tab->SetSliceBorders(on ? SelectedTabBorders : TabBorders);
    }
  }
}

void ViewManager::GenerateToys(int TabIndex) {
  FillShelf(Shelf::Trade, TabIndex);
}

void ViewManager::GeneratePops(int TabIndex) {
  FillShelf(Shelf::Pop, TabIndex);
}

void ViewManager::FillShelf(Shelf shelf, int TabIndex) {
  // Pressing the open tab again does nothing, so a shelf being filled is not restarted. The value
  // does not tell which shelf it belongs to; moving between shelves relies on the reset in
  // between.
  if (TabIndex == LastOpenTab) return;
  SetActive(HomeBtn, true);
  LastOpenTab = TabIndex;
  const bool trade = shelf == Shelf::Trade;
  const std::vector<engine::Image*> tabs =
      trade ? std::vector<engine::Image*>{PopTab.Get(), PlushTab.Get(), SpinnerTab.Get(),
                                          FidgetTab.Get()}
            : std::vector<engine::Image*>{ShapePopTab.Get(), AnimalPopTab.Get(), OtherPopTab.Get()};
  std::vector<std::string> ids;
  const PriceManager* pm = PriceManager::Instance();
  // -1 is accepted as the first tab. The upper limit is the number of tabs, four for trade and
  // three for pops, which matches the lists below. Any other index leaves ids empty: the shelf is
  // cleared, nothing is added and the tab colours stay as they are.
  if (pm && TabIndex >= -1 && TabIndex < static_cast<int>(tabs.size())) {
    const auto tab = static_cast<std::size_t>(TabIndex < 0 ? 0 : TabIndex);
    const std::vector<const TradableScriptable*>* const tradeLists[] = {
        &pm->Popits, &pm->Plushes, &pm->Spinners, &pm->FidgetCubes};
    const std::vector<const TradableScriptable*>* const popLists[] = {
        &pm->ShapePops, &pm->AnimalPops, &pm->OtherPops};
    for (const TradableScriptable* record : trade ? *tradeLists[tab] : *popLists[tab])
      ids.push_back(ItemId(*record));
    ColourTabs(tabs, tabs[tab]);
  }
  GetScene().DestroyChildren(trade ? ScorllerContent.Get() : PopsScorllerContent.Get());
  // A fill still under way would go on adding the old tab's buttons to the emptied shelf, so it is
  // stopped before the next one starts.
  StopRoutine(Generator);
  Generator = StartRoutine(trade ? GenerateSequentially(std::move(ids))
                                 : GeneratePOPSequentially(std::move(ids)));
}

engine::Routine ViewManager::GenerateSequentially(std::vector<std::string> ElementsToCreate) {
  return FillShelfSequentially(Shelf::Trade, std::move(ElementsToCreate));
}

engine::Routine ViewManager::GeneratePOPSequentially(std::vector<std::string> ElementsToCreate) {
  return FillShelfSequentially(Shelf::Pop, std::move(ElementsToCreate));
}

// Adds one button per step. The identifiers are taken by value so that the routine owns them
// across its waits, after FillShelf has returned.
engine::Routine ViewManager::FillShelfSequentially(Shelf shelf, std::vector<std::string> ids) {
  const bool trade = shelf == Shelf::Trade;
  if (engine::ScrollView* scroller = (trade ? Scroller : PopScroller).Get())
    scroller->SetHorizontalNormalizedPosition(0.0f);
  bool first = true;
  for (const std::string& id : ids) {
    // A wait lies between two buttons: the catalogue is looked up afresh for each.
    const PriceManager* pm = PriceManager::Instance();
    const TradableScriptable* record = pm ? pm->Record(id) : nullptr;
    engine::GameObject* copy =
        record ? GetScene().Instantiate(trade ? TradableBtnPrefab : PopItBtnPrefab,
                                        trade ? ScorllerContent.Get() : PopsScorllerContent.Get(),
                                        false)
               : nullptr;
    if (copy) {
      copy->SetName(id);  // scripts find a shelf button by the item it shows
      // pm cannot be null here: a copy exists only if a record was found, and that needs the price
      // manager.
      const int owned = pm->DoesUserOwnItem(id);
      if (auto* button = trade ? copy->GetComponent<TradableBtn>() : nullptr)
        button->ConfigureButton(record, owned, true);
      if (auto* button = trade ? nullptr : copy->GetComponent<PopButton>())
        button->ConfigureButton(record, owned, true);
      engine::PunchScale(copy, {0.15f, 0.15f, 0.15f}, 0.4f, 10, 1.0f);
    }
    // Checked at the first step of a trade fill, even if that step made no button; an empty list
    // never gets here.
    if (trade && first) TutorialCheck();
    first = false;
    // With 0.08 s between steps, the tenth button appears about 0.72 s after the first.
    co_await engine::WaitSeconds{kShelfStep};
  }
}

void ViewManager::TutorialCheck() {
  engine::KeyValueStore* store = GetScene().Find<engine::KeyValueStore>();
  if (!store) return;
  // Only a shelf the player sees teaches: a reset refills the trade shelf behind the menu
  // too, and the lesson is not spent there.
  const engine::GameObject* shelf = GameCanvas.Get();
  if (shelf && !shelf->ActiveInHierarchy()) return;
  if (!store->HasKey(kTutorialKey)) {
    store->SetInt(kTutorialKey, 0);
    store->Flush();
  }
  if (store->GetInt(kTutorialKey) == 0) {
    store->SetInt(kTutorialKey, 1);
    store->Flush();
    PlayTutorial();
  }
}

// --- The pop board -----------------------------------------------------------------------

void ViewManager::CreateToy(const engine::Template& Toy, const TradableScriptable* data) {
  if (!data) return;
  const std::string id = ItemId(*data);
  engine::GameObject* board = PopToy.Get();  // null once destroyed, also earlier this frame
  if (!(board && PopData && ItemId(*PopData) == id)) {
    PopData = data;
    if (board) GetScene().Destroy(board);
    board = GetScene().Instantiate(Toy, nullptr, false);
    PopToy = board;
    if (board) board->SetPosition({0.0f, 2.0f, 0.0f});
    PopStage::Place(board, true);  // fitted to the screen, springing up
  }
  if (board) engine::PunchRotation(board, {0.0f, 0.0f, 1.0f}, 0.4f, 10, 1.0f);
}

}  // namespace toyswap
