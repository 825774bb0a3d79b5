// The panels and pop-ups over the trade screen: the win panel with its multiplier bar and
// the no-advertisement notice, the lose panel, the pop-up that says the coins do not
// suffice, and the notice that saving fails. Each panel is a canvas of its own, hidden
// until the screen director shows it; the objects that a field refers to carry the field's
// name.
#include <string>

#include "game/flow/ViewManager.h"
#include "game/panels/LosePanel.h"
#include "game/panels/PopUp.h"
#include "game/panels/SaveNotice.h"
#include "game/panels/WinPanel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/SceneContext.h"
#include "scene/SceneParts.h"
#include "scene/UiBuild.h"

namespace toyswap {
namespace {

using engine::Color;
using engine::Vec2;
using ui::Place;

constexpr Color kInk = Color::Hex(0x4b2a5a);
constexpr Color kWhite = Color::White();
constexpr float kTitleSize = 84.0f;
constexpr float kButtonSize = 56.0f;
constexpr float kBodySize = 44.0f;
constexpr float kZoneSize = 34.0f;

// The dim behind a panel or pop-up: a plum sheet whose alpha the panel fades in.
engine::Image* Dim(SceneContext& ctx, engine::GameObject* canvas, const char* name) {
  engine::GameObject* o = ui::Stretch(ctx.scene, canvas, name);
  auto* dim = o->AddComponent<engine::Image>();
  dim->SetSprite(ctx.Sprite("ui/dim.svg"));
  dim->SetColor(Color{1, 1, 1, 0});
  return dim;
}

engine::Text* Words(SceneContext& ctx, engine::GameObject* parent, const char* name,
                    std::string text, const Place& place, float size, Color colour = kWhite) {
  engine::Text* t = ui::Label(ctx.scene, parent, name, std::move(text), place, size, colour);
  t->SetBold(true);
  return t;
}

// The title ribbon with its words on its middle.
engine::GameObject* Title(SceneContext& ctx, engine::GameObject* parent, const char* sprite,
                          const char* words, float y) {
  engine::Image* ribbon = ui::Image(ctx.scene, parent, "TitleObject", ctx.Sprite(sprite),
                                    Place{{0.5f, 0.5f}, {0, y}, {960, 260}});
  ribbon->SetRaycastTarget(false);
  Words(ctx, ribbon->Object(), "TitleText", words, Place{{0.5f, 0.5f}, {0, 6}, {640, 130}},
        kTitleSize);
  return ribbon->Object();
}

engine::GameObject* Picture(SceneContext& ctx, engine::GameObject* parent, const char* sprite,
                            float y, float size) {
  engine::Image* picture = ui::Image(ctx.scene, parent, "EmojiObject", ctx.Sprite(sprite),
                                     Place{{0.5f, 0.5f}, {0, y}, {size, size}});
  picture->SetRaycastTarget(false);
  return picture->Object();
}

// The multiplier bar (720 x 120, one pixel per unit of the arrow's x) with its zone labels
// and the arrow under it, which the panel sweeps from -333 to 330.
engine::GameObject* MultiplierBar(SceneContext& ctx, engine::GameObject* parent, WinPanel& panel,
                                  float y) {
  engine::Image* bar =
      ui::Image(ctx.scene, parent, "MultiplierBar", ctx.Sprite("panels/multiplier_bar.svg"),
                Place{{0.5f, 0.5f}, {0, y}, {720, 120}});
  bar->SetRaycastTarget(false);
  // Each zone's label on its middle, from the panel's table of zones: the middle one, a
  // pair for each zone further out, and the plain x1 ends out to the bar's edge (350).
  constexpr float kBarEnd = 350.0f;
  const auto label = [&](std::string name, int factor, float x) {
    Words(ctx, bar->Object(), name.c_str(), "x" + std::to_string(factor),
          Place{{0.5f, 0.5f}, {x, 0}, {120, 60}}, kZoneSize);
  };
  label("Zone" + std::to_string(kMultiplierZones[0].factor), kMultiplierZones[0].factor, 0.0f);
  float from = kMultiplierZones[0].reach;
  const auto pair = [&](int factor, float to) {
    const float x = (from + to) * 0.5f;
    label("ZoneLeft" + std::to_string(factor), factor, -x);
    label("ZoneRight" + std::to_string(factor), factor, x);
    from = to;
  };
  for (std::size_t i = 1; i < std::size(kMultiplierZones); ++i)
    pair(kMultiplierZones[i].factor, kMultiplierZones[i].reach);
  pair(1, kBarEnd);
  engine::Image* arrow =
      ui::Image(ctx.scene, bar->Object(), "Arrow", ctx.Sprite("panels/arrow.svg"),
                Place{{0.5f, 0.5f}, {WinPanel::kArrowFrom, WinPanel::kArrowY}, {90, 110}});
  arrow->SetRaycastTarget(false);
  panel.Arrow = arrow->Object();
  return bar->Object();
}

// The round button in a result panel's corner that goes off to the pop game; `settle`
// ends the trade game first (the winnings claimed plainly, or the loss taken).
template <class Panel, class Settle>
engine::GameObject* PopItButton(SceneContext& ctx, engine::GameObject* canvas, Panel* panel,
                                float y, Settle settle) {
  return ui::Button(ctx.scene, canvas, "PopItButton", ctx.Sprite("panels/btn_popit.svg"),
                    Place{{0.5f, 0.5f}, {330, y}, {150, 150}},
                    ui::On(panel,
                           [settle](Panel& p) {
                             (p.*settle)();
                             if (ViewManager* v = ViewManager::Instance()) v->StartPopGame();
                           }),
                    {}, 64.0f, Color::White(), ui::Click::Sound)
      ->Object();
}

// The card under a result panel's content, nine-sliced from one small picture.
engine::GameObject* ResultCard(SceneContext& ctx, engine::GameObject* canvas, Vec2 size, float y) {
  engine::Image* card = ui::Image(ctx.scene, canvas, "Card", ctx.Sprite("panels/result_card.svg"),
                                  Place{{0.5f, 0.5f}, {0, y}, size});
  card->SetSliceBorders(96.0f);
  return card->Object();
}

// One toy of the win card's row: its picture over its name.
engine::Template WonToyTemplate(SceneContext& ctx) {
  const engine::SpriteHandle none = ctx.Sprite("panels/result_card.svg");
  return engine::Template("WonToy", [none](engine::Scene& s, engine::GameObject* parent) {
    engine::GameObject* toy =
        ui::Node(s, parent, "WonToy", Place{{0.5f, 0.5f}, {0, 0}, {210, 250}});
    engine::Image* picture =
        ui::Image(s, toy, "Picture", none, Place{{0.5f, 0.5f}, {0, 40}, {160, 160}});
    picture->SetRaycastTarget(false);
    engine::Text* name =
        ui::Label(s, toy, "Name", "", Place{{0.5f, 0.5f}, {0, -82}, {210, 84}}, 30.0f, kInk);
    name->SetBold(true);
    name->SetWrap(true);
    name->SetRaycastTarget(false);
    // How many of it came, on the picture's shoulder.
    engine::Text* count = ui::Label(s, toy, "Count", "", Place{{0.5f, 0.5f}, {70, 112}, {110, 60}},
                                    44.0f, Color::Hex(0xff4f9a));
    count->SetBold(true);
    count->SetRaycastTarget(false);
    return toy;
  });
}

// The win card, 960 x 1500 about the screen's middle, from the top: the title ribbon over
// the card's top edge, the beaming face with the pop game's button beside it, the row of
// the toys just won, the earned bar, the multiplier bar, the ad's claim and the plain one.
void BuildWinPanel(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "WinPanel", layers::kPanels);
  canvas->SetActive(false);
  ctx.view->WinPanel = canvas;
  auto* panel = canvas->AddComponent<WinPanel>();
  panel->Background = Dim(ctx, canvas, "Background");
  panel->Card = ResultCard(ctx, canvas, {960, 1500}, -10);

  panel->TitleObject = Title(ctx, canvas, "panels/ribbon_win.svg", "YOU WIN!", 700);
  panel->EmojiObject = Picture(ctx, canvas, "panels/win_picture.svg", 470, 280);
  // Off to the pop game, with the winnings claimed plainly on the way.
  panel->PopItButton = PopItButton(ctx, canvas, panel, 470, &WinPanel::Claim);

  panel->WonToys = ui::Node(s, canvas, "WonToys", Place{{0.5f, 0.5f}, {0, 205}, {880, 250}});
  panel->WonToy = WonToyTemplate(ctx);

  engine::Image* earned =
      ui::Image(s, canvas, "EanedBarObject", ctx.Sprite("panels/earned_bar.svg"),
                Place{{0.5f, 0.5f}, {0, -2}, {640, 140}});
  earned->SetRaycastTarget(false);
  panel->EanedBarObject = earned->Object();
  panel->EarnedText = Words(ctx, earned->Object(), "EarnedText", "Earned: 0",
                            Place{{0.5f, 0.5f}, {70, 0}, {440, 100}}, kButtonSize, kInk);

  panel->MultiplierBar = MultiplierBar(ctx, canvas, *panel, -170);

  engine::Button* ad = ui::Button(s, canvas, "AdButtonObject", ctx.Sprite("panels/btn_ad.svg"),
                                  Place{{0.5f, 0.5f}, {0, -405}, {600, 180}},
                                  ui::On(panel, [](WinPanel& p) { p.WatchAdd(); }), {}, 64.0f,
                                  Color::White(), ui::Click::Sound);
  panel->AdButtonObject = ad->Object();
  panel->AdTextBtn = Words(ctx, ad->Object(), "AdTextBtn", "Claim 0",
                           Place{{0.5f, 0.5f}, {70, 20}, {400, 100}}, kButtonSize);

  // The plain claim comes last, after a pause: LoseBtn is its place on the panel.
  engine::GameObject* last =
      ui::Node(s, canvas, "LoseBtn", Place{{0.5f, 0.5f}, {0, -615}, {520, 160}});
  panel->LoseBtn = last;
  engine::Button* claim = ui::Button(s, last, "ClaimButton", ctx.Sprite("panels/btn_claim.svg"),
                                     Place{{0.5f, 0.5f}, {0, 0}, {520, 160}},
                                     ui::On(panel, [](WinPanel& p) { p.Claim(); }));
  Words(ctx, claim->Object(), "Label", "Claim", Place{{0.5f, 0.5f}, {60, 18}, {300, 100}},
        kButtonSize);

  // Over everything else of the panel, at rest at scale 0 until a press finds no ad.
  engine::Image* notice = ui::Image(s, canvas, "AdsNotready", ctx.Sprite("panels/notice_no_ad.svg"),
                                    Place{{0.5f, 0.5f}, {0, -170}, {640, 240}});
  notice->SetRaycastTarget(false);
  Words(ctx, notice->Object(), "Message", "No video now,\ntry again soon!",
        Place{{0.5f, 0.5f}, {80, 0}, {400, 160}}, kBodySize);
  notice->Object()->SetLocalScale({0, 0, 0});
  panel->AdsNotready = notice->Object();
}

// The lose card, 960 x 1080 about the screen's middle: the title ribbon, the sad face with
// the pop game's button beside it, what happened in words, and the way back.
void BuildLosePanel(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "LosePanel", layers::kPanels);
  canvas->SetActive(false);
  ctx.view->LosePanel = canvas;
  auto* panel = canvas->AddComponent<LosePanel>();
  panel->Background = Dim(ctx, canvas, "Background");
  panel->Card = ResultCard(ctx, canvas, {960, 1080}, 0);
  panel->TitleObject = Title(ctx, canvas, "panels/ribbon_lose.svg", "NO DEAL!", 500);
  panel->EmojiObject = Picture(ctx, canvas, "panels/lose_picture.svg", 230, 300);
  panel->PopItButton = PopItButton(ctx, canvas, panel, 230, &LosePanel::Lose);
  engine::Text* message =
      Words(ctx, canvas, "Message", "You stopped the trade.\nYour toys go back to your shelf.",
            Place{{0.5f, 0.5f}, {0, -90}, {840, 150}}, kBodySize, kInk);
  message->SetWrap(true);
  panel->Message = message->Object();
  engine::Button* again = ui::Button(s, canvas, "LoseBtn", ctx.Sprite("panels/btn_again.svg"),
                                     Place{{0.5f, 0.5f}, {0, -340}, {560, 170}},
                                     ui::On(panel, [](LosePanel& p) { p.Lose(); }), {}, 64.0f,
                                     Color::White(), ui::Click::Sound);
  Words(ctx, again->Object(), "Label", "Try again", Place{{0.5f, 0.5f}, {65, 19}, {360, 100}},
        kButtonSize);
  panel->LoseBtn = again->Object();
}

void BuildNoCoinsPopUp(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "PopUpNoCoins", layers::kPopUps);
  canvas->SetActive(false);
  ctx.view->PopUpNoCoins = canvas;
  auto* popUp = canvas->AddComponent<PopUp>();
  popUp->BackgroundImage = Dim(ctx, canvas, "BackgroundImage");
  // The card is 860 x 760: the header spans y 16 to 216 from the top, with the purse
  // reaching up into it from y 86, so the title sits above the purse; the words go from 330
  // to 560 and the button from 580 to 700.
  engine::Image* card =
      ui::Image(s, canvas, "PopUpContainer", ctx.Sprite("panels/nocoins_card.svg"),
                Place{{0.5f, 0.5f}, {0, 0}, {860, 760}});
  popUp->PopUpContainer = card->Object();
  Words(ctx, card->Object(), "Title", "Not enough coins", Place{{0.5f, 0.5f}, {0, 328}, {780, 70}},
        52.0f);
  Words(ctx, card->Object(), "Message", "Trade toys to earn more coins!",
        Place{{0.5f, 0.5f}, {0, -65}, {740, 200}}, kBodySize, kInk);
  engine::Button* close =
      ui::Button(s, card->Object(), "CloseButton", ctx.Sprite("ui/btn_orange.svg"),
                 Place{{0.5f, 0.5f}, {0, -260}, {440, 144}},
                 ui::On(popUp, [](PopUp& p) { p.CloseContainer(); }));
  close->Object()->GetComponent<engine::Image>()->SetSliceBorders(
      engine::SliceBorders{.left = 64.0f, .bottom = 64.0f, .right = 64.0f, .top = 60.0f});
  Words(ctx, close->Object(), "Label", "OK", Place{{0.5f, 0.5f}, {0, 12}, {300, 90}}, kButtonSize);
}

// That the player's progress cannot be saved: a small pill near the bottom, over every
// screen and touching nothing, shown once per run by the canvas's SaveNotice; a small mark
// at the top's middle that stays while saving fails and shows the pill again; and the card
// that says, at the start, that the saved toys cannot be read.
void BuildSaveNotice(SceneContext& ctx) {
  engine::Scene& s = ctx.scene;
  engine::GameObject* canvas = ui::Canvas(s, "SaveNoticeCanvas", layers::kSaveNotice);
  auto* watcher = canvas->AddComponent<SaveNotice>();
  engine::Image* pill = ui::Image(s, canvas, "SaveNotice", ctx.Sprite("panels/notice_save.svg"),
                                  Place{{0.5f, 0.0f}, {0, 300}, {900, 180}});
  pill->SetRaycastTarget(false);
  engine::Text* words = Words(ctx, pill->Object(), "Message", SaveNotice::kText,
                              Place{{0.5f, 0.5f}, {60, 6}, {680, 100}}, 38.0f);
  words->SetRaycastTarget(false);
  pill->Object()->SetActive(false);
  watcher->Notice = pill->Object();
  watcher->Message = words;

  // Between the home button and the coins, above everything on the table.
  engine::Button* mark = ui::Button(s, canvas, "SaveMark", ctx.Sprite("panels/save_mark.svg"),
                                    Place{{0.5f, 1.0f}, {0, -24}, {136, 136}, {0.5f, 1.0f}},
                                    ui::On(watcher, [](SaveNotice& n) { n.ShowAgain(); }));
  mark->Object()->SetActive(false);
  watcher->Mark = mark->Object();

  engine::GameObject* unreadable = ui::Stretch(s, canvas, "SaveUnreadable");
  unreadable->AddComponent<engine::Image>()->SetColor(Color::Hex(0x2e2433, 0.85f));
  engine::Image* card =
      ui::Image(s, unreadable, "UnreadableCard", ctx.Sprite("prompts/consent_card.svg"),
                Place{{0.5f, 0.5f}, {0, 40}, {900, 1100}});
  engine::GameObject* c = card->Object();
  ui::Label(s, c, "Title", "Hold on!", Place{{0.5f, 1.0f}, {0, -370}, {800, 90}}, 80.0f)
      ->SetBold(true);
  ui::Label(s, c, "Message",
            std::string(SaveNotice::kUnreadableText) +
                ".\nPlay on for now: nothing of this game is saved, and your toys come back "
                "once they can be read.",
            Place{{0.5f, 1.0f}, {0, -600}, {780, 360}}, 44.0f);
  engine::Button* play =
      ui::Button(s, c, "PlayAnywayButton", ctx.Sprite("ui/btn_green.svg"),
                 Place{{0.5f, 1.0f}, {0, -900}, {560, 144}},
                 ui::On(watcher, [](SaveNotice& n) { n.CloseUnreadable(); }), "Play on", 64.0f);
  play->Object()->GetComponent<engine::Image>()->SetSliceBorders(64.0f);
  unreadable->SetActive(false);
  watcher->Unreadable = unreadable;
}

}  // namespace

void BuildPanels(SceneContext& ctx) {
  BuildWinPanel(ctx);
  BuildLosePanel(ctx);
  BuildNoCoinsPopUp(ctx);
  BuildSaveNotice(ctx);
}

}  // namespace toyswap
