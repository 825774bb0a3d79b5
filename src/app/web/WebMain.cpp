// toyswap in the browser: the page's canvas is the window and touch is the finger. The
// same game boots as on the desktop, on the browser's backends: the WebGL renderer, the
// browser's audio (it starts on the first touch, as browsers require), and the store in
// the page's local storage. The page's frame callback drives the frames with the real
// clock, clamped after a stall as the desktop window does.
//
// A page address may fix the random seed (index.html?seed=7), as --seed does; nothing
// else in an address changes the game, since anyone can send the player a link.
//
// A hidden page (another tab, another app, the phone locked) pauses the game as a hidden
// window does (engine::LifeCycle): the page's own visibility and pagehide events tell it at
// once, since the page's frames stop while it is hidden, and a phone may end a hidden page
// without a word: the store is flushed then. Back in view, the game carries on without a
// jump in game time.
//
// The page and the browser tests read the game back through the exported functions below
// (its state as the headless driver's `dump` and `inspect` print it, and where on the
// canvas to touch an object); the game tells the page when its scene is built (gameBuilt),
// of its first frame (gameReady) or why it cannot start (gameFailed).
//
// One tab plays at a time (the page's loader sees to it): the page asks the game to write
// what is pending when the tab goes out of sight or away (toyswap_flush), and to hand the
// profile to another tab (toyswap_hand_over), after which this tab neither plays nor saves.
// While a save fails the game tries again every few seconds, not only at the next change.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameBoot.h"
#include "app/StateDump.h"
#include "game/Version.h"
#include "game/economy/PriceManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PointerDevice.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/input/TextInput.h"
#include "platform/lifecycle/LifeCycle.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/WindowRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/BrowserStore.h"
#include "platform/system/BrowserAddressOpener.h"
#include "platform/system/Settings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenHitCenter.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kCanvas = "#canvas";

// The running game. It lives as long as the page: the browser never returns from main's
// frame loop, so nothing here is torn down.
struct WebGame {
  std::unique_ptr<engine::Scene> scene;
  engine::WindowRenderer* window = nullptr;  // owned by the scene's render system
  std::unique_ptr<engine::SdlInputFeed> feed;
  std::unique_ptr<engine::LifeCycle> life;  // the page's visibility; it runs the frames
  engine::BrowserStore* store = nullptr;    // owned by the scene's boot
  std::uint64_t frames = 0;
  std::string reply;  // the last text handed to the page; valid until the next call
  // The game text field the page's input mirrors (see MirrorTextField), and its text.
  engine::Ref<engine::InputField> mirroredField;
  bool mirroring = false;
  std::string mirroredText;
  std::string bars;                 // the letterbox colour the page was last told, "#rrggbb"
  std::vector<bool> screensOpened;  // by kScreensAhead's order, filled in as they open
};

WebGame* gGame = nullptr;

// The seed from the page's address (?seed=N), or the desktop's default.
std::uint64_t SeedFromAddress() {
  const char* text = emscripten_run_script_string(
      "(function(){var s=new URLSearchParams(location.search).get('seed');"
      "return s!==null&&/^[0-9]{1,19}$/.test(s)?s:'';})()");
  std::uint64_t seed = 1;
  if (text && *text) {
    seed = 0;
    for (const char* c = text; *c; ++c)
      seed = seed * 10 + static_cast<std::uint64_t>(*c - '0');
  }
  return seed;
}

void TellPage(const char* what, const std::string& text) {
  // clang-format off
  EM_ASM({
    var name = UTF8ToString($0);
    if (Module[name]) Module[name](UTF8ToString($1));
  }, what, text.c_str());
  // clang-format on
}

void MirrorTextField();

// The screens a player opens first, in the order they are likely opened. Their pictures
// are made ahead (engine::RenderSystem::Prepare), up to kPicturesAheadSecondsAFrame a
// frame from the third frame on, while the consent screen shows, so that none freezes the
// page as it first opens. The first (the menu, a tap after the consent) has its large
// pictures' stand-ins and its small pictures made before anything else, so that it opens
// without a freeze even at once. A prepared picture that is not drawn for a while is let go
// again, so each screen is ordered again now and then until it has been open once.
constexpr const char* kScreensAhead[] = {"MainMenuCanvas", "CoinsCanvas",  "GameCanvas",
                                         "TradeTable",     "TableNotices", "PopCanvas",
                                         "WinPanel",       "LosePanel"};
constexpr std::uint64_t kOrderAgainFrames = 300;
constexpr double kPicturesAheadSecondsAFrame = 0.010;
// The second frame opens the audio device; the orders come a frame later, and the pop
// board's a frame after that, so that no one frame does all three.
constexpr std::uint64_t kFirstAheadFrame = 3;

// The pop screen opens on the first pop's board, built from its template as it opens: a
// copy is built out of sight (under an inactive holder, so none of its parts runs), its
// pictures ordered at the board's size, and the copy dropped at once.
void PreparePopBoardAhead(engine::RenderSystem& render) {
  const auto* price = toyswap::PriceManager::Instance();
  if (!price || price->ShapePops.empty() || !price->ShapePops.front()->PopPrefab) return;
  engine::Scene& scene = *gGame->scene;
  engine::GameObject* holder = scene.CreateObject("PicturesAhead");
  holder->SetActive(false);
  scene.Instantiate(price->ShapePops.front()->PopPrefab, holder);
  render.Prepare(holder);
  scene.Destroy(holder);
}

void PrepareScreensAhead() {
  WebGame& game = *gGame;
  auto& render = game.scene->Get<engine::RenderSystem>();
  if (game.frames == kFirstAheadFrame + 1) PreparePopBoardAhead(render);
  if (game.frames < kFirstAheadFrame || (game.frames - kFirstAheadFrame) % kOrderAgainFrames != 0)
    return;
  for (std::size_t i = 0; i < std::size(kScreensAhead); ++i) {
    if (game.screensOpened[i]) continue;
    engine::GameObject* screen = game.scene->Find(kScreensAhead[i]);
    if (!screen) continue;
    if (screen->ActiveInHierarchy()) {
      game.screensOpened[i] = true;  // drawn as it is used from now on
      continue;
    }
    render.Prepare(screen, i == 0);
  }
}

// The page's sides beside the canvas show the colour of the game's letterbox bars, which
// follows the screen (the menu's backdrop, the pop screen's cream, the consent's dim).
void TellBars() {
  WebGame& game = *gGame;
  const engine::Color c = game.scene->Get<engine::RenderSystem>().BarsColor();
  const auto channel = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
  if (game.bars == text) return;
  game.bars = text;
  TellPage("letterbox", game.bars);
}

void Frame() {
  WebGame& game = *gGame;
  int w = 0, h = 0;
  SDL_GetWindowSize(game.window->Window(), &w, &h);
  game.feed->SetWindowSize({static_cast<float>(w), static_cast<float>(h)});
  SDL_Event ev;
  // SDL's own shown and hidden events for the page come late (at the next frame, once the
  // page is back); the page's events below have told the life cycle already.
  while (SDL_PollEvent(&ev))
    game.feed->Handle(ev);
  game.feed->SyncTextInput();
  if (!game.life->Frame()) return;
  MirrorTextField();
  TellBars();
  if (++game.frames == 1) TellPage("gameReady", "");
  PrepareScreensAhead();
}

double NowSeconds() {
  return emscripten_get_now() / 1000.0;
}

// The page's visibility, told to the life cycle as it changes: hidden on visibilitychange
// and on pagehide (also a page kept for the back button), shown when it is visible again.
void ListenToThePage() {
  // clang-format off
  EM_ASM({
    var tell = function(hidden) { Module['_toyswap_page_hidden'](hidden ? 1 : 0); };
    document.addEventListener('visibilitychange', function() {
      tell(document.visibilityState === 'hidden');
    });
    window.addEventListener('pagehide', function() { tell(true); });
    window.addEventListener('pageshow', function() {
      if (document.visibilityState !== 'hidden') tell(false);
    });
    if (document.visibilityState === 'hidden') tell(true);  // opened in the background
  });
  // clang-format on
}

// A point in reference pixels in CSS pixels from the canvas's top-left corner.
nlohmann::json ToCss(engine::Vec2 reference) {
  int w = 1;
  SDL_GetWindowSize(gGame->window->Window(), &w, nullptr);
  const engine::ScreenMapping& m = gGame->window->Mapping();
  const engine::Vec2 output = m.ToOutput(reference);
  // Output pixels are device pixels; the page measures in CSS pixels.
  const double toCss = static_cast<double>(w) / static_cast<double>(std::max(m.outputWidth, 1));
  return {{"x", output.x * toCss}, {"y", output.y * toCss}};
}

// Where to touch an object, in CSS pixels, and whether a touch there now reaches it (the
// topmost thing under that point is the object or a part of it, not a piece that is still
// scaled to nothing or a panel over it); null when it has nothing to touch.
nlohmann::json TouchPoint(const engine::GameObject* object) {
  if (!object || !object->ActiveInHierarchy()) return nullptr;
  const auto at = engine::ScreenHitCenter(object);
  if (!at) return nullptr;
  nlohmann::json point = ToCss(*at);
  const engine::GameObject* hit = gGame->scene->Get<engine::EventSystem>().HitAt(*at);
  while (hit && hit != object)
    hit = hit->Parent();
  point["reaches"] = hit == object;
  return point;
}

// The phone's keyboard opens for a focused page input only: while a game text field holds
// the focus, the page keeps an invisible input over it (device.js), told here when a field
// takes the focus (with its text and where it is), when its text changes, and when the
// focus ends. What is typed there comes back through toyswap_type.
void MirrorTextField() {
  WebGame& game = *gGame;
  auto* field = dynamic_cast<engine::InputField*>(game.scene->Get<engine::TextInput>().Focused());
  if (field != game.mirroredField.Get() || (!field && game.mirroring)) {
    if (game.mirroring) TellPage("textBlur", "");
    game.mirroring = field != nullptr;
    game.mirroredField = engine::Ref<engine::InputField>(field);
    game.mirroredText = field ? field->Text() : std::string();
    if (!field) return;
    const nlohmann::json focus{{"text", game.mirroredText}, {"at", TouchPoint(field->Object())}};
    TellPage("textFocus", focus.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return;
  }
  if (field && field->Text() != game.mirroredText) {
    game.mirroredText = field->Text();
    TellPage("textValue", game.mirroredText);
  }
}

template <class Json>
const char* Reply(const Json& value) {
  // A text that is not valid UTF-8 (a name read from outside) is answered with U+FFFD in
  // place of its bad bytes instead of failing the call.
  gGame->reply = value.is_null()
                     ? std::string()
                     : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return gGame->reply.c_str();
}

}  // namespace

// What the page can read back; every answer is JSON text ("" for nothing), valid until
// the next call. None of them changes the game.
extern "C" {

// The game's state, as the headless driver's `dump` prints it.
EMSCRIPTEN_KEEPALIVE const char* toyswap_state() {
  if (!gGame) return "";
  return Reply(toyswap::DumpState(*gGame->scene));
}

// Writes what is pending (the tab goes out of sight or away). "true" when all is written.
EMSCRIPTEN_KEEPALIVE const char* toyswap_flush() {
  if (!gGame) return "";
  return Reply(nlohmann::json(gGame->store->Flush()));
}

// Another tab plays now: writes what is pending, stops the frames and from then on saves
// nothing. Answers the text the page's item holds now (the other tab waits until its
// storage shows it), or "" when this run wrote nothing or could not write.
EMSCRIPTEN_KEEPALIVE const char* toyswap_hand_over() {
  if (!gGame) return "";
  emscripten_pause_main_loop();
  const std::optional<std::string> document = gGame->store->HandOver();
  gGame->reply = document.value_or(std::string());
  return gGame->reply.c_str();
}

// One object, as the headless driver's `inspect` prints it.
EMSCRIPTEN_KEEPALIVE const char* toyswap_inspect(const char* path) {
  if (!gGame || !path) return "";
  const engine::GameObject* object = gGame->scene->Find(path);
  return object ? Reply(toyswap::InspectObject(*object)) : "";
}

// Where to touch a target, as {"x":..,"y":..,"reaches":..} in CSS pixels from the canvas's
// top-left corner: an object (a name or "Parent/Child" path) that is active and has
// something to touch, or a point "X,Y" in reference pixels (which has no "reaches").
EMSCRIPTEN_KEEPALIVE const char* toyswap_locate(const char* target) {
  if (!gGame || !target) return "";
  double x = 0, y = 0;
  char rest = 0;
  if (std::sscanf(target, "%lf,%lf%c", &x, &y, &rest) == 2) {
    return Reply(ToCss({static_cast<float>(x), static_cast<float>(y)}));
  }
  return Reply(TouchPoint(gGame->scene->Find(target)));
}

// The life cycle as the page sees it: {"paused":..,"frames":..,"time":..,"pauses":..,
// "flushes":..,"soundPaused":..,"picturesAhead":..}: whether the game is paused, the frames
// it has stepped and its game time in seconds, how many times it paused and how many of
// those flushed the store, whether its sound is paused, and how many of the pictures
// ordered ahead of the screens (see kScreensAhead) are still to be made.
EMSCRIPTEN_KEEPALIVE const char* toyswap_life() {
  if (!gGame) return "";
  engine::Scene& scene = *gGame->scene;
  const auto* audio = scene.Find<engine::AudioSystem>();
  return Reply(nlohmann::json{
      {"paused", gGame->life->Paused()},
      {"frames", scene.FrameCount()},
      {"time", scene.Time()},
      {"pauses", gGame->life->Pauses()},
      {"flushes", gGame->life->FlushesOk()},
      {"soundPaused", audio && audio->IsPaused()},
      {"picturesAhead", scene.Get<engine::RenderSystem>().PreparedProgress().Left()}});
}

// The page went out of view (1) or came back (0).
EMSCRIPTEN_KEEPALIVE void toyswap_page_hidden(int hidden) {
  if (!gGame) return;
  gGame->life->Apply(hidden ? engine::WindowChange::Hidden : engine::WindowChange::Shown);
}

// The first object on screen (active) whose text contains `text`, as {"name":..}; "" when
// none shows it.
EMSCRIPTEN_KEEPALIVE const char* toyswap_shown_text(const char* text) {
  if (!gGame || !text) return "";
  const std::string_view wanted(text);
  const engine::GameObject* found = nullptr;
  gGame->scene->ForEachObject([&](const engine::GameObject* o) {
    if (found || !o->ActiveInHierarchy()) return;
    const auto* shown = o->GetComponent<engine::Text>();
    if (shown && shown->GetText().find(wanted) != std::string::npos) found = o;
  });
  return found ? Reply(nlohmann::json{{"name", found->Name()}}) : "";
}

// An object's children in order, as [{"name":..,"at":{"x":..,"y":..,"reaches":..} or
// null}, ...].
EMSCRIPTEN_KEEPALIVE const char* toyswap_children(const char* path) {
  if (!gGame || !path) return "";
  const engine::GameObject* parent = gGame->scene->Find(path);
  if (!parent) return "";
  nlohmann::json children = nlohmann::json::array();
  for (const engine::GameObject* child : parent->Children())
    children.push_back({{"name", child->Name()}, {"at", TouchPoint(child)}});
  return Reply(children);
}

// What the player typed into the page's input: `erase` characters taken off the end,
// then `text` added, then Enter when `enter` is not 0; it reaches the focused field in the
// next frame, as the desktop's keys do.
// The page's safe area (device.js): the insets of a notch and a home bar over the
// canvas, in CSS pixels; the screen takes them in its output pixels.
EMSCRIPTEN_KEEPALIVE void toyswap_safe_area(double top, double right, double bottom, double left) {
  if (!gGame) return;
  int w = 0;
  SDL_GetWindowSize(gGame->window->Window(), &w, nullptr);
  const double toOutput =
      w > 0 ? static_cast<double>(gGame->window->Mapping().outputWidth) / w : 1.0;
  const auto px = [toOutput](double css) {
    return std::isfinite(css) ? static_cast<float>(css * toOutput) : 0.0f;
  };
  gGame->scene->Get<engine::Screen>().SetSafeInsets({px(top), px(right), px(bottom), px(left)});
}

EMSCRIPTEN_KEEPALIVE void toyswap_type(const char* text, int erase, int enter) {
  if (!gGame) return;
  engine::PointerDevice& device = gGame->scene->Get<engine::PointerDevice>();
  for (int i = 0; i < std::clamp(erase, 0, 4096); ++i)
    device.PushKey(engine::Key::Backspace);
  if (text && *text) device.PushText(text);
  if (enter) device.PushKey(engine::Key::Enter);
}

}  // extern "C"

int main() {
  engine::Log::SetProgramName(toyswap::kGameName);
  // Keys go to the game only while the canvas has the focus, so the page keeps its own.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
  double cssWidth = 390.0, cssHeight = 844.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);

  engine::WindowRenderer::Options windowOptions;
  windowOptions.width = std::max(1, static_cast<int>(cssWidth));
  windowOptions.height = std::max(1, static_cast<int>(cssHeight));
  std::string error;
  auto renderer = engine::WindowRenderer::Create(windowOptions, &error);
  if (!renderer) {
    TellPage("gameFailed", error);
    return 1;
  }
  engine::WindowRenderer* window = renderer.get();
  // The first frame, and a screen opened before its pictures are made, show sooner:
  // large pictures are first drawn from half-size stand-ins for a frame or two.
  renderer->SetStandIns(true);

  toyswap::BootOptions boot;
  boot.backend = toyswap::BootOptions::Backend::Window;
  boot.contentDir = kContentDir;
  boot.seed = SeedFromAddress();
  auto store = std::make_unique<engine::BrowserStore>(engine::MakeLocalStorage());
  engine::BrowserStore* storeInGame = store.get();
  boot.store = std::move(store);
  boot.renderer = std::move(renderer);
  auto audio = std::make_unique<engine::SdlAudioBackend>();
  audio->SetOpenAtSecondFrame(true);  // off the way to the first frame
  boot.audio = std::move(audio);
  boot.opener = std::make_unique<engine::BrowserAddressOpener>();
  toyswap::BootResult booted = toyswap::BootGame(std::move(boot));
  if (!booted.scene) {
    TellPage("gameFailed", booted.error);
    return booted.exitCode;
  }

  gGame = new WebGame();
  gGame->screensOpened.assign(std::size(kScreensAhead), false);
  gGame->scene = std::move(booted.scene);
  gGame->window = window;
  gGame->store = storeInGame;
  engine::Scene& scene = *gGame->scene;
  // The page has no helper threads: its frames make the pictures ahead themselves, a band
  // of a large one at a time, for up to this long a frame (a frame at 60 Hz has 16.7 ms).
  scene.Get<engine::RenderSystem>().PrepareBudgetSeconds = kPicturesAheadSecondsAFrame;
  gGame->feed = std::make_unique<engine::SdlInputFeed>(
      scene.Get<engine::PointerDevice>(), scene.Get<engine::TextInput>(),
      [window](engine::Vec2 p) { return window->WindowToReference(p.x, p.y); });
  gGame->life = std::make_unique<engine::LifeCycle>(scene, &NowSeconds);
  ListenToThePage();
  // clang-format off
  EM_ASM({ if (Module['safeArea']) Module['safeArea'](); });
  // clang-format on
  TellPage("gameBuilt", "");
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
