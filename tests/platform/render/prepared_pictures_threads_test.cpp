// Pictures made ahead of need: the queue is worked by helper threads where the machine has
// cores, so these run under ThreadSanitizer too.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/internal/RasterMaker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/ScratchDir.h"

namespace {

using engine::GameObject;
using engine::HeadlessRenderer;
using engine::RectTransform;
using engine::Vec2;

// A small output keeps the frames cheap; the pictures are drawn at their layout sizes on it.
constexpr int kWidth = 270;
constexpr int kHeight = 480;

class Screen {
 public:
  explicit Screen(int width = kWidth, int height = kHeight) : width_(width), height_(height) {
    std::string error;
    auto renderer = HeadlessRenderer::Create(width, height, &error);
    EXPECT_TRUE(renderer) << error;
    out = renderer.get();
    system = &scene.Emplace<engine::RenderSystem>(scene, std::move(renderer));
    library = &scene.Emplace<engine::SpriteLibrary>(std::string(TOYSWAP_SOURCE_DIR) +
                                                    "/tests/platform/render/data");
    canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  engine::Image* Picture(GameObject* parent, const char* sprite, Vec2 center, Vec2 size) {
    GameObject* o = scene.CreateObject(sprite, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    auto* image = o->AddComponent<engine::Image>();
    std::string error;
    image->SetSprite(library->Load(sprite, &error));
    EXPECT_TRUE(image->GetSprite()) << error;
    return image;
  }

  // A screen of the three kinds of picture: plain, kept to its aspect, nine-sliced (one of
  // them at a size between whole pixels), under an inactive root.
  GameObject* BuildPanel() {
    GameObject* panel = scene.CreateObject("Panel", canvas);
    panel->AddComponent<RectTransform>();
    Picture(panel, "shapes/red_square.svg", {300, 400}, {400, 400});
    Picture(panel, "shapes/wide.svg", {700, 1200}, {500, 500})->SetPreserveAspect(true);
    engine::Image* framed = Picture(panel, "shapes/frame.svg", {540, 1600}, {900.5f, 300});
    framed->SetSliceBorders(20.0f);
    panel->SetActive(false);
    return panel;
  }

  std::vector<HeadlessRenderer::Pixel> Frame() {
    system->DrawFrame();
    return Pixels();
  }

  std::vector<HeadlessRenderer::Pixel> Pixels() const {
    std::vector<HeadlessRenderer::Pixel> pixels;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x)
        pixels.push_back(out->PixelAt(x, y));
    }
    return pixels;
  }

  engine::Scene scene;
  HeadlessRenderer* out = nullptr;
  engine::RenderSystem* system = nullptr;
  engine::SpriteLibrary* library = nullptr;
  GameObject* canvas = nullptr;

 private:
  int width_;
  int height_;
};

bool SamePixels(const std::vector<HeadlessRenderer::Pixel>& a,
                const std::vector<HeadlessRenderer::Pixel>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a) return false;
  }
  return true;
}

// An inactive screen prepared ahead draws, once opened, exactly what it draws without
// preparing, and its first frame makes no picture of its own.
TEST(PreparedPictures, AreTheRastersADrawWouldMake) {
  Screen lazy;
  GameObject* lazyPanel = lazy.BuildPanel();
  lazy.Frame();  // the first frame, with the panel still closed
  lazyPanel->SetActive(true);
  const auto drawnLazily = lazy.Frame();
  const std::uint64_t lazyRasters = lazy.out->Stats().spriteRasters;
  EXPECT_EQ(lazyRasters, 3u);

  Screen ahead;
  GameObject* panel = ahead.BuildPanel();
  ahead.Frame();
  EXPECT_EQ(ahead.system->Prepare(panel), 3u);
  ahead.system->FinishPrepared();
  EXPECT_TRUE(ahead.system->PreparedProgress().Done());
  EXPECT_EQ(ahead.out->Stats().spriteRasters, 3u);
  panel->SetActive(true);
  EXPECT_TRUE(SamePixels(ahead.Frame(), drawnLazily));
  EXPECT_EQ(ahead.out->Stats().spriteRasters, lazyRasters) << "the open made a picture again";
}

// A budget of next to nothing still makes progress every frame, so the queue finishes; the
// counts a loading bar reads move from 0 of N to N of N.
TEST(PreparedPictures, AQueueWorkedWithinABudgetFinishes) {
  Screen s;
  GameObject* panel = s.scene.CreateObject("Shelf", s.canvas);
  panel->AddComponent<RectTransform>();
  constexpr int kPictures = 12;
  for (int i = 0; i < kPictures; ++i) {
    const float side = 100.0f + 40.0f * static_cast<float>(i);  // one raster per size
    s.Picture(panel, "shapes/red_square.svg", {540, 960}, {side, side});
  }
  panel->SetActive(false);
  s.Frame();
  ASSERT_EQ(s.system->Prepare(panel), static_cast<std::size_t>(kPictures));
  EXPECT_EQ(s.system->PreparedProgress().ordered, static_cast<std::size_t>(kPictures));

  s.system->PrepareBudgetSeconds = 1e-9;
  int frames = 0;
  std::size_t left = s.system->PreparedProgress().Left();
  while (!s.system->PreparedProgress().Done() && frames <= kPictures) {
    s.scene.Step(1.0f / 60.0f);
    const std::size_t now = s.system->PreparedProgress().Left();
    EXPECT_LT(now, left) << "a frame made nothing";
    left = now;
    ++frames;
  }
  EXPECT_TRUE(s.system->PreparedProgress().Done());
  EXPECT_EQ(s.system->PreparedProgress().made, static_cast<std::size_t>(kPictures));
  EXPECT_EQ(s.out->Stats().spriteRasters, static_cast<std::uint64_t>(kPictures));
}

// However the orders and the draws meet, each picture is made once: asked for twice, drawn
// while still queued, asked for again once made.
TEST(PreparedPictures, NoPictureIsMadeTwice) {
  Screen s;
  GameObject* panel = s.BuildPanel();
  s.Frame();
  EXPECT_EQ(s.system->Prepare(panel), 3u);
  EXPECT_EQ(s.system->Prepare(panel), 0u) << "queued pictures were queued again";
  EXPECT_EQ(s.system->PreparedProgress().ordered, 3u);

  // Opened before the queue is worked: the frame makes (or waits for) what it needs.
  panel->SetActive(true);
  s.system->PrepareBudgetSeconds = 0.0;
  s.scene.Step(1.0f / 60.0f);
  s.system->FinishPrepared();
  EXPECT_EQ(s.out->Stats().spriteRasters, 3u);
  EXPECT_TRUE(s.system->PreparedProgress().Done());
  EXPECT_EQ(s.system->PreparedProgress().made, 3u);

  EXPECT_EQ(s.system->Prepare(panel), 0u) << "made pictures were queued again";
  s.Frame();
  EXPECT_EQ(s.out->Stats().spriteRasters, 3u);
}

// The first frame makes every picture it shows before it draws any (on the helpers where
// there are some): the same pixels as the frames after it, one raster per picture.
TEST(PreparedPictures, TheFirstFrameIsComplete) {
  Screen s;
  GameObject* panel = s.BuildPanel();
  panel->SetActive(true);
  const auto first = s.Frame();
  EXPECT_EQ(s.out->Stats().spriteRasters, 3u);
  EXPECT_TRUE(s.system->PreparedProgress().Done());
  EXPECT_TRUE(SamePixels(first, s.Frame()));
  EXPECT_EQ(s.out->Stats().spriteRasters, 3u);
}

// Made a band at a time, a picture lies where the whole one does but for an edge a third
// of a pixel aside here and there: the frames agree to three eighths of a pixel's cover, and
// to two levels of 255 on all but one pixel in twenty.
bool AlmostSamePixels(const std::vector<HeadlessRenderer::Pixel>& a,
                      const std::vector<HeadlessRenderer::Pixel>& b) {
  if (a.size() != b.size()) return false;
  std::size_t off = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g),
                            std::abs(a[i].b - b[i].b), std::abs(a[i].a - b[i].a)});
    if (d > 96) return false;
    off += d > 2;
  }
  return off * 20 <= a.size();
}

// Stand-ins are for large pictures: these screens are drawn at the full reference size.
constexpr int kFullWidth = 1080;
constexpr int kFullHeight = 1920;

// Two large pictures, one plain and one nine-sliced, on an open screen.
void LargePictures(Screen& s) {
  s.Picture(s.canvas, "shapes/rings.svg", {540, 700}, {1000, 1000});
  s.Picture(s.canvas, "shapes/rings.svg", {540, 1500}, {1000, 600.5f})->SetSliceBorders(60.0f);
}

// A full-size screen of the large pictures whose renderer has stand-ins.
struct WithStandIns : Screen {
  explicit WithStandIns(const std::string& cacheFolder = {}) : Screen(kFullWidth, kFullHeight) {
    if (!cacheFolder.empty()) out->SetRasterCacheFolder(cacheFolder);
    out->SetStandIns(true);
    LargePictures(*this);
  }
};

std::vector<HeadlessRenderer::Pixel> DrawnWithoutStandIns() {
  Screen s(kFullWidth, kFullHeight);
  LargePictures(s);
  return s.Frame();
}

// The first frame shows large pictures at once from half-size stand-ins. The full pictures
// follow, made a band a frame by the game's thread (or whole by the helpers), and from then
// on the frames are those of a renderer that never had stand-ins (to the bands' rounding);
// a frame drawn sharp, as a screenshot is, is so at once.
TEST(StandIns, ShowLargePicturesAtOnceAndThenInFull) {
  const auto reference = DrawnWithoutStandIns();

  WithStandIns played;
  EXPECT_FALSE(AlmostSamePixels(played.Frame(), reference));
  EXPECT_EQ(played.out->Stats().standIns, 2u);
  played.system->PrepareBudgetSeconds = 1e-9;
  for (int frame = 0; frame < 100 && !played.system->PreparedProgress().Done(); ++frame)
    played.scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(played.system->PreparedProgress().Done());
  EXPECT_TRUE(AlmostSamePixels(played.Frame(), reference));
  EXPECT_EQ(played.out->Stats().spriteRasters, 4u) << "each picture: its stand-in and itself";

  WithStandIns shot;
  shot.Frame();
  shot.system->DrawSharpFrame();
  EXPECT_TRUE(SamePixels(shot.Pixels(), reference)) << "a sharp frame showed a stand-in";
  EXPECT_TRUE(SamePixels(shot.Frame(), reference));
  EXPECT_EQ(shot.out->Stats().spriteRasters, 4u);
}

// Drawing only what changed, a stand-in's full picture is a change: the frame after it is
// made shows it, though nothing in the scene moved, and the frames after that are not drawn.
TEST(StandIns, AreReplacedWhereOnlyChangesAreDrawn) {
  const auto reference = DrawnWithoutStandIns();
  WithStandIns played;
  played.system->SetDrawOnlyChanges(true);
  played.system->PrepareBudgetSeconds = 1e-9;
  played.scene.Step(1.0f / 60.0f);
  EXPECT_EQ(played.out->Stats().standIns, 2u);
  for (int frame = 0; frame < 100 && !played.system->PreparedProgress().Done(); ++frame)
    played.scene.Step(1.0f / 60.0f);
  ASSERT_TRUE(played.system->PreparedProgress().Done());
  const std::uint64_t drawn = played.out->Stats().framesDrawn;
  played.scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(played.system->DrewLastStep());
  EXPECT_TRUE(AlmostSamePixels(played.Pixels(), reference));
  played.scene.Step(1.0f / 60.0f);
  EXPECT_FALSE(played.system->DrewLastStep());
  EXPECT_EQ(played.out->Stats().framesDrawn, drawn + 1);
}

// Only full pictures are kept for the next start, which then needs no stand-in.
TEST(StandIns, TheRasterCacheKeepsOnlyTheFullPictures) {
  const auto reference = DrawnWithoutStandIns();
  test_support::ScratchDir folder("stand-ins");
  {
    WithStandIns first(folder.Path().string());
    first.Frame();
    first.system->FinishPrepared();
    first.Frame();
  }
  WithStandIns next(folder.Path().string());
  EXPECT_TRUE(SamePixels(next.Frame(), reference));
  EXPECT_EQ(next.out->Stats().standIns, 0u);
  EXPECT_GE(next.out->Stats().rastersRead, 1u) << "the slow picture was not kept";
}

// The full picture's order keeps its sprite: the caller may drop it meanwhile.
TEST(StandIns, KeepTheirSpriteUntilTheFullPictureIsMade) {
  std::string error;
  auto renderer = HeadlessRenderer::Create(kFullWidth, kFullHeight, &error);
  ASSERT_TRUE(renderer) << error;
  renderer->SetStandIns(true);
  engine::SpriteHandle sprite =
      engine::SpriteLibrary(std::string(TOYSWAP_SOURCE_DIR) + "/tests/platform/render/data")
          .Load("shapes/rings.svg", &error);
  ASSERT_TRUE(sprite) << error;
  renderer->BeginFrame(engine::Color::White(), engine::Color::Black());
  renderer->Draw(sprite.get(), {{540, 960}, {1000, 1000}}, engine::Color::White());
  renderer->EndFrame();
  EXPECT_EQ(renderer->Stats().standIns, 1u);
  sprite.reset();
  renderer->FinishPrepared();
  EXPECT_EQ(renderer->Stats().spriteRasters, 2u);
}

// The large picture on a closed panel, for making ahead.
GameObject* LargePanel(Screen& s) {
  GameObject* panel = s.scene.CreateObject("Panel", s.canvas);
  panel->AddComponent<RectTransform>();
  s.Picture(panel, "shapes/rings.svg", {540, 700}, {1000, 1000});
  panel->SetActive(false);
  return panel;
}

void WorkTheQueue(Screen& s, int frames) {
  for (int i = 0; i < frames && !s.system->PreparedProgress().Done(); ++i)
    s.scene.Step(1.0f / 60.0f);
}

// The process kept to one core while it lives, as the page is (and a phone's game thread
// when the helpers are busy): the renderers made meanwhile have no helper threads, so the
// game's thread makes every picture.
class OneCore {
 public:
  OneCore() {
    CPU_ZERO(&saved_);
    kept_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0;
    cpu_set_t one;
    CPU_ZERO(&one);
    const int cpu = sched_getcpu();
    CPU_SET(cpu >= 0 ? cpu : 0, &one);
    if (kept_) sched_setaffinity(0, sizeof one, &one);
  }
  ~OneCore() {
    if (kept_) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;

 private:
  cpu_set_t saved_;
  bool kept_ = false;
};

// A large picture made ahead is made a band of rows a frame on the game's thread: no frame
// pays for the whole of it.
TEST(PreparedPictures, ALargePictureIsMadeABandAFrame) {
  const OneCore oneCore;
  Screen lazy(kFullWidth, kFullHeight);
  GameObject* drawn = LargePanel(lazy);
  drawn->SetActive(true);
  const auto reference = lazy.Frame();

  Screen s(kFullWidth, kFullHeight);
  GameObject* panel = LargePanel(s);
  s.Frame();
  ASSERT_EQ(s.system->Prepare(panel), 1u);
  s.system->PrepareBudgetSeconds = 1e-9;
  int frames = 0;
  while (!s.system->PreparedProgress().Done() && frames < 200) {
    s.scene.Step(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_TRUE(s.system->PreparedProgress().Done());
  ASSERT_EQ(engine::internal::RasterMaker::HelpersForThisMachine(), 0);
  EXPECT_GT(frames, 4) << "the picture was made in a few calls, not a band a frame";
  panel->SetActive(true);
  EXPECT_TRUE(AlmostSamePixels(s.Frame(), reference));
  EXPECT_EQ(s.out->Stats().spriteRasters, 1u);
}

// Stand-ins on, `panel` (closed) prepared after a first frame, and the queue worked at the
// least a call does (one stand-in, picture or band).
void PrepareWithStandIns(Screen& s, GameObject* panel, bool soon, std::size_t pictures) {
  s.out->SetStandIns(true);
  s.Frame();
  ASSERT_EQ(s.system->Prepare(panel, soon), pictures);
  s.system->PrepareBudgetSeconds = 1e-9;
}

// A screen opened while its large picture is still being made in bands shows a stand-in
// and the bands go on; a frame drawn sharp meanwhile finishes them at once.
TEST(StandIns, StandInForAPictureBeingMadeInBands) {
  const OneCore oneCore;
  Screen lazy(kFullWidth, kFullHeight);
  LargePanel(lazy)->SetActive(true);
  const auto reference = lazy.Frame();

  for (const bool sharp : {false, true}) {
    Screen s(kFullWidth, kFullHeight);
    GameObject* panel = LargePanel(s);
    PrepareWithStandIns(s, panel, false, 1);
    WorkTheQueue(s, 3);
    panel->SetActive(true);
    if (sharp) {
      s.system->DrawSharpFrame();
      EXPECT_TRUE(AlmostSamePixels(s.Pixels(), reference));
      EXPECT_EQ(s.out->Stats().standIns, 0u);
      continue;
    }
    s.Frame();
    WorkTheQueue(s, 200);
    EXPECT_TRUE(s.system->PreparedProgress().Done());
    EXPECT_TRUE(AlmostSamePixels(s.Frame(), reference));
    EXPECT_EQ(s.out->Stats().standIns, 1u) << "the frame waited for the bands";
  }
}

// A screen that may open any moment has what it needs to show made first, on one core: a
// stand-in for its large picture, then its small one, a frame each. Opened after those two
// frames it makes no picture of its own (prepared without `soon`, its large picture is
// still in bands then and its small one not begun: opening makes a stand-in and the small
// picture at once); its full picture follows.
TEST(StandIns, AScreenThatMayOpenSoonCanShowAtOnce) {
  const OneCore oneCore;
  const auto build = [](Screen& s) {
    GameObject* panel = LargePanel(s);
    s.Picture(panel, "shapes/red_square.svg", {540, 1600}, {200, 200});
    return panel;
  };
  Screen lazy(kFullWidth, kFullHeight);
  build(lazy)->SetActive(true);
  const auto reference = lazy.Frame();

  for (const bool soon : {false, true}) {
    Screen s(kFullWidth, kFullHeight);
    GameObject* panel = build(s);
    PrepareWithStandIns(s, panel, soon, 2);
    WorkTheQueue(s, 2);
    panel->SetActive(true);
    const auto madeBefore = s.out->Stats().spriteRasters;
    s.Frame();
    EXPECT_EQ(s.out->Stats().spriteRasters - madeBefore, soon ? 0u : 2u) << "soon: " << soon;
    EXPECT_EQ(s.out->Stats().standIns, 1u);
    WorkTheQueue(s, 200);
    EXPECT_TRUE(s.system->PreparedProgress().Done());
    EXPECT_TRUE(AlmostSamePixels(s.Frame(), reference)) << "soon: " << soon;
  }
}

// A frame that makes pictures of its own (a screen's first) makes none ahead, nor does one
// that makes texts, but not two in a row for texts alone: a counter that changes every
// frame cannot stop the queue.
TEST(PreparedPictures, AScreensFirstFrameMakesNoneAhead) {
  const OneCore oneCore;
  Screen s;
  GameObject* later = s.BuildPanel();
  GameObject* now = s.scene.CreateObject("Now", s.canvas);
  now->AddComponent<RectTransform>();
  s.Picture(now, "shapes/red_square.svg", {540, 960}, {300, 300});
  now->SetActive(false);
  GameObject* label = s.scene.CreateObject("Counter", s.canvas);
  auto* rt = label->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta({400, 100});
  rt->SetAnchoredPosition({540, 300});
  auto* counter = label->AddComponent<engine::Text>();
  counter->SetFontSize(60.0f);
  s.Frame();
  ASSERT_EQ(s.system->Prepare(later), 3u);
  const auto step = [&] {
    s.scene.Step(1.0f / 60.0f);
    return s.system->PreparedProgress().Left();
  };
  counter->SetText("1");
  EXPECT_EQ(step(), 3u) << "a text";
  now->SetActive(true);
  EXPECT_EQ(step(), 3u) << "a picture after a text";
  counter->SetText("2");
  EXPECT_EQ(step(), 3u) << "a text after a picture";
  counter->SetText("3");
  EXPECT_LT(step(), 3u) << "a second text in a row";
}

}  // namespace
