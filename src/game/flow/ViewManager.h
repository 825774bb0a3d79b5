#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/Template.h"

namespace engine {
class GameObject;
class Image;
class ScrollView;
class Slider;
class Sprite;
class Routine;
}  // namespace engine

namespace toyswap {

class PriceManager;
struct TradableScriptable;

// The screen director: opens the main menu, switches screens behind a fade to black,
// answers the game reset by clearing the table and refilling the trade shelf (every shelf
// button shows the profile's counts after a reset, a win and a loss), hands out
// the sorting orders of table toys, dims or enables the player's table buttons, shows
// the tutorial finger, builds the two shelves tab by tab, places the pop board, and
// closes a trade game. Every reference is set by the scene builder before creation.
class ViewManager : public engine::Component {
 public:
  static inline engine::SingletonSlot<ViewManager> instance;
  static ViewManager* Instance() { return instance.Get(); }

  engine::Template TradableBtnPrefab;
  engine::Template PopItBtnPrefab;
  engine::Ref<engine::GameObject> GameCanvas, PopCanvas, CoinsCanvas, MainMenuCanvas;
  engine::Ref<engine::GameObject> TradeTable, HomeBtn;
  engine::Ref<engine::GameObject> ScorllerContent, UserHolder, BotHolder, PopsScorllerContent;
  engine::Ref<engine::GameObject> WinPanel, LosePanel, FadeObject, PopUpNoCoins;
  engine::Ref<engine::GameObject> UserAccept, UserRefuse, UserAdd;
  engine::Ref<engine::ScrollView> Scroller, PopScroller;
  engine::Ref<engine::Slider> FairnessSlider;
  std::shared_ptr<const engine::Sprite> CoinSprite;
  engine::Ref<engine::GameObject> FingerTutorial, TablePosForfinger;
  std::int32_t Layer = 1;
  engine::Ref<engine::Image> PopTab, PlushTab, SpinnerTab, FidgetTab;
  engine::Ref<engine::Image> ShapePopTab, AnimalPopTab, OtherPopTab;
  engine::Color SelectedTabColor{1, 1, 1, 1};
  engine::Color DeselectedColor{1, 1, 1, 1};
  // The tabs' art: the selected tab, drawn at a ten times finer multiplier, wears its own
  // sprite (ten times as large, its borders too), so it keeps the tab's round shape. Unset,
  // the tabs keep whatever art they have.
  std::shared_ptr<const engine::Sprite> TabSprite, SelectedTabSprite;
  engine::SliceBorders TabBorders, SelectedTabBorders;
  engine::Ref<engine::GameObject> PopToy;  // the pop board now on the screen

  void StartApp();
  // The coin counter on the menu, its home button hidden.
  void ShowMenuCoins();
  void StartTradeGame();
  void GoHome();
  void StartPopGame();
  void FadeToBlackandOut(engine::Action DoSomething);
  void HideAllCanvases();
  void OpenNoCoinsPop();
  std::int32_t GetIncrementLayers();
  void DisableEnableUserButtons(bool enable);
  void PlayTutorial();
  void WinGame(std::int32_t coins);
  void LoseGame();
  // Every shelf button shows the profile's count again.
  void RefreshShelves();

  // The shelves.
  void GenerateToys(int TabIndex);
  void GeneratePops(int TabIndex);
  // The pop board: builds the board of `data` unless that board is on the screen already,
  // then wobbles it.
  void CreateToy(const engine::Template& Toy, const TradableScriptable* data);

  const TradableScriptable* LastPopData() const { return PopData; }
  // The game's toys are settled (won or lost) since the last reset.
  bool TradeSettled() const { return tradeClosed; }
  int LastTab() const { return LastOpenTab; }

 protected:
  void OnCreated() override;
  void OnStart() override;

 private:
  void Reset();
  // A trade the bot accepted is honoured at the next reset whatever was pressed since: the
  // bot's toys and the plain claim, once.
  void HonourAcceptedTrade();
  void CreditBotToys();
  // The two shelves are filled the same way, one button a step; the routines carry item
  // identifiers, never pointers into the catalogue, across their waits.
  enum class Shelf { Trade, Pop };
  void FillShelf(Shelf shelf, int TabIndex);
  engine::Routine GenerateSequentially(std::vector<std::string> ElementsToCreate);
  engine::Routine GeneratePOPSequentially(std::vector<std::string> ElementsToCreate);
  engine::Routine FillShelfSequentially(Shelf shelf, std::vector<std::string> ids);
  void TutorialCheck();
  void ColourTabs(const std::vector<engine::Image*>& tabs, engine::Image* selected);

  engine::RoutineHandle Generator;
  int LastOpenTab = -1;
  bool tradeClosed = false;  // WinGame or LoseGame has settled the table since the last reset
  const TradableScriptable* PopData = nullptr;
};

}  // namespace toyswap
