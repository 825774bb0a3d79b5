#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::HeadlessRenderer;
using engine::RectTransform;
using engine::Vec2;

struct Rgb {
  int r, g, b;
};

// The pixel under a reference point (y up) of a 1080 x 1920 frame.
HeadlessRenderer::Pixel At(const HeadlessRenderer& out, Vec2 reference) {
  return out.PixelAt(static_cast<int>(reference.x), 1919 - static_cast<int>(reference.y));
}

::testing::AssertionResult Near(const HeadlessRenderer::Pixel& p, Rgb want) {
  const auto off = [](int a, int b) { return std::abs(a - b) > 2; };
  if (off(p.r, want.r) || off(p.g, want.g) || off(p.b, want.b)) {
    return ::testing::AssertionFailure()
           << "pixel is " << int(p.r) << "," << int(p.g) << "," << int(p.b) << ", wanted " << want.r
           << "," << want.g << "," << want.b;
  }
  return ::testing::AssertionSuccess();
}

RectTransform* Element(engine::Scene& scene, const char* name, GameObject* parent, Vec2 center,
                       Vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return rt;
}

class HeadlessRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto renderer = HeadlessRenderer::Create(1080, 1920, &error);
    ASSERT_TRUE(renderer) << error;
    out_ = renderer.get();
    system_ = &scene_.Emplace<engine::RenderSystem>(scene_, std::move(renderer));
    library_ = &scene_.Emplace<engine::SpriteLibrary>(std::string(TOYSWAP_SOURCE_DIR) +
                                                      "/tests/platform/render/data");
  }
  engine::SpriteHandle Load(const char* path) {
    std::string error;
    auto s = library_->Load(path, &error);
    EXPECT_TRUE(s) << error;
    return s;
  }

  engine::Scene scene_;
  HeadlessRenderer* out_ = nullptr;
  engine::RenderSystem* system_ = nullptr;
  engine::SpriteLibrary* library_ = nullptr;
};

TEST_F(HeadlessRender, DrawsTheWorldThenTheUi) {
  // World: a red square sprite of 1 x 1 units, tinted to half red and turned 45 degrees,
  // at (-1, 2) (screen 348, 1344); a green sprite behind it by sorting order.
  GameObject* diamond = scene_.CreateObject("Diamond");
  diamond->SetPosition({-1, 2, 0});
  diamond->SetLocalEuler({0, 0, 45});
  auto* red = diamond->AddComponent<engine::SpriteRenderer>();
  red->SetSprite(Load("shapes/red_square.svg"));
  red->SetColor({0.5f, 1, 1, 1});
  red->SetSortingOrder(3);
  GameObject* under = scene_.CreateObject("Under");
  under->SetPosition({-1, 2, 0});
  auto* green = under->AddComponent<engine::SpriteRenderer>();
  green->SetSprite(Load("shapes/wide.svg"));
  green->SetSize({0.5f, 0.25f});
  green->SetSortingOrder(2);

  // UI: a nine-sliced frame (20 px blue borders on a 100 px sprite) at two multipliers, a
  // text, and a slider at 0.25 and one past its end.
  GameObject* canvas = scene_.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  auto* thick = Element(scene_, "Thick", canvas, {540, 700}, {600, 200})
                    ->Object()
                    ->AddComponent<engine::Image>();
  thick->SetSprite(Load("shapes/frame.svg"));
  thick->SetSliceBorders(20);
  auto* thin = Element(scene_, "Thin", canvas, {540, 400}, {600, 200})
                   ->Object()
                   ->AddComponent<engine::Image>();
  thin->SetSprite(Load("shapes/frame.svg"));
  thin->SetSliceBorders(20);
  thin->SetPixelsPerUnitMultiplier(2);

  RectTransform* label = Element(scene_, "Label", canvas, {540, 1700}, {800, 120});
  auto* text = label->Object()->AddComponent<engine::Text>();
  text->SetText("Trade me!");
  text->SetFontSize(80);
  text->SetColor(Color::Black());

  const auto makeSlider = [&](const char* name, float y, float value) {
    RectTransform* bar = Element(scene_, name, canvas, {540, y}, {800, 40});
    bar->Object()->AddComponent<engine::Image>()->SetColor(Color::Hex(0x808080));
    RectTransform* fill = Element(scene_, "Fill", bar->Object(), {}, {0, 0});
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetPivot({0, 0.5f});
    fill->Object()->AddComponent<engine::Image>()->SetColor(Color::Hex(0x00a000));
    auto* slider = bar->Object()->AddComponent<engine::Slider>();
    slider->SetFillRect(fill);
    slider->SetValue(value);
  };
  makeSlider("Slider", 200, 0.25f);
  makeSlider("Full", 100, 1.5f);

  system_->DrawFrame();
  const std::string png = testing::TempDir() + "toyswap_headless_render.png";
  std::string error;
  ASSERT_TRUE(out_->SavePng(png, &error)) << error;
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  {
    // A whole PNG: its signature, then the header with the frame's size (big-endian).
    std::ifstream in(png, std::ios::binary);
    std::string head(24, '\0');
    in.read(head.data(), 24);
    EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    const auto be32 = [&](std::size_t at) {
      std::uint32_t v = 0;
      for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(head[at + i]);
      return v;
    };
    EXPECT_EQ(be32(16), static_cast<std::uint32_t>(out_->OutputWidth()));
    EXPECT_EQ(be32(20), static_cast<std::uint32_t>(out_->OutputHeight()));
  }
  // A shot that cannot be written whole fails, naming the file: a full device takes the
  // open but not the writes.
  for (const std::string& bad :
       {std::string("/dev/full"), testing::TempDir() + "no/such/dir.png", testing::TempDir()}) {
    if (bad == "/dev/full" && !std::filesystem::exists(bad)) continue;
    SCOPED_TRACE(bad);
    std::string why;
    EXPECT_FALSE(out_->SavePng(bad, &why));
    EXPECT_NE(why.find("cannot write " + bad), std::string::npos) << why;
  }

  const Rgb cream{0xfd, 0xf1, 0xe6}, halfRed{128, 0, 0}, green8{0, 255, 0};
  const Rgb blue{0, 0, 255}, white{255, 255, 255}, grey{128, 128, 128}, fill{0, 160, 0};
  const Vec2 c{348, 1344};
  EXPECT_TRUE(Near(At(*out_, {20, 20}), cream));
  EXPECT_TRUE(Near(At(*out_, c + Vec2{0, 40}), halfRed));   // the red one is on top
  EXPECT_TRUE(Near(At(*out_, c + Vec2{120, 0}), halfRed));  // a corner of the turned square
  EXPECT_TRUE(Near(At(*out_, c + Vec2{88, 88}), cream));    // where an upright one would be
  EXPECT_TRUE(Near(At(*out_, c + Vec2{0, 130}), halfRed));
  red->SetSortingOrder(1);
  system_->DrawFrame();
  EXPECT_TRUE(Near(At(*out_, c), green8));  // now the green one is on top
  EXPECT_TRUE(Near(At(*out_, c + Vec2{0, 40}), halfRed));

  // The frame's borders keep 20 px on a 600 x 200 rectangle, 10 px at multiplier 2.
  EXPECT_TRUE(Near(At(*out_, {240 + 10, 700}), blue));
  EXPECT_TRUE(Near(At(*out_, {540, 800 - 10}), blue));
  EXPECT_TRUE(Near(At(*out_, {240 + 30, 700}), white));
  EXPECT_TRUE(Near(At(*out_, {540, 700}), white));
  EXPECT_TRUE(Near(At(*out_, {840 - 5, 600 + 5}), blue));
  EXPECT_TRUE(Near(At(*out_, {240 + 5, 400}), blue));
  EXPECT_TRUE(Near(At(*out_, {240 + 15, 400}), white));

  // The slider's fill covers a quarter; the other shows full past its end.
  EXPECT_TRUE(Near(At(*out_, {140 + 150, 200}), fill));
  EXPECT_TRUE(Near(At(*out_, {140 + 250, 200}), grey));
  EXPECT_TRUE(Near(At(*out_, {140 + 790, 100}), fill));

  // The text is drawn in its box: dark ink inside, none around it.
  int ink = 0;
  for (int x = 140; x < 940; x += 2) {
    for (int y = 1650; y < 1750; y += 2) {
      if (At(*out_, {float(x), float(y)}).r < 60) ++ink;
    }
  }
  EXPECT_GT(ink, 300);
  EXPECT_TRUE(Near(At(*out_, {100, 1700}), cream));
  EXPECT_TRUE(Near(At(*out_, {540, 1600}), cream));
}

TEST_F(HeadlessRender, RastersOncePerSizeAndTextUntilItChanges) {
  GameObject* canvas = scene_.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  RectTransform* box = Element(scene_, "Badge", canvas, {540, 960}, {300, 300});
  auto* image = box->Object()->AddComponent<engine::Image>();
  image->SetSprite(Load("shapes/red_square.svg"));
  auto* text = box->Object()->AddComponent<engine::Text>();
  text->SetText("3");

  const engine::RenderStats& stats = out_->Stats();
  for (int i = 0; i < 3; ++i)
    system_->DrawFrame();
  EXPECT_EQ(stats.spriteRasters, 1u);
  EXPECT_EQ(stats.textRenders, 1u);

  text->SetColor(Color::White());  // a colour change is a tint, not a new picture
  system_->DrawFrame();
  EXPECT_EQ(stats.textRenders, 1u);
  text->SetText("4");
  system_->DrawFrame();
  EXPECT_EQ(stats.textRenders, 2u);

  // A punch of the scale uses a few rasters, not one per frame.
  for (int i = 0; i <= 30; ++i) {
    const float s = 1.0f + 0.15f * std::sin(i * 0.4f);
    box->Object()->SetLocalScale({s, s, 1});
    system_->DrawFrame();
  }
  EXPECT_LE(stats.spriteRasters, 10u);
  EXPECT_LE(stats.textRenders, 10u);
}

// Drawing only what changed (the window): a frame that would look like the last one is
// not drawn; anything drawn elsewhere, otherwise or anew is, and so is a frame asked for.
TEST_F(HeadlessRender, DrawsOnlyFramesThatChangedWhenAsked) {
  GameObject* canvas = scene_.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  RectTransform* box = Element(scene_, "Badge", canvas, {540, 960}, {300, 300});
  auto* image = box->Object()->AddComponent<engine::Image>();
  image->SetSprite(Load("shapes/red_square.svg"));
  auto* text = box->Object()->AddComponent<engine::Text>();
  text->SetText("3");
  system_->SetDrawOnlyChanges(true);
  const auto drawn = [&] {
    scene_.Step(1.0f / 60.0f);
    return system_->DrewLastStep();
  };
  EXPECT_TRUE(drawn()) << "the first frame";
  EXPECT_FALSE(drawn());
  EXPECT_FALSE(drawn());

  const std::pair<const char*, std::function<void()>> changes[] = {
      {"moved",
       [&] {
         box->SetAnchoredPosition({600, 960});
       }},
      {"turned",
       [&] {
         box->Object()->SetLocalEuler({0, 0, 10});
       }},
      {"tinted", [&] { image->SetColor(Color::Hex(0x808080)); }},
      {"a new text", [&] { text->SetText("4"); }},
      {"the text's colour", [&] { text->SetColor(Color::White()); }},
      {"hidden", [&] { image->SetEnabled(false); }},
      {"asked for", [&] { system_->RedrawNextFrame(); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_TRUE(drawn()) << what;
    EXPECT_FALSE(drawn()) << what << ", then nothing";
  }
  image->SetEnabled(true);
  box->SetAnchoredPosition({540, 960});
  box->Object()->SetLocalEuler({0, 0, 0});
  EXPECT_TRUE(drawn());
  EXPECT_TRUE(Near(At(*out_, {400, 960}), {128, 0, 0})) << "the last drawn frame is current";

  // A text that settles at a slightly different size is rendered again some frames later:
  // frames are drawn until it has been, then no more.
  const std::uint64_t renders = out_->Stats().textRenders;
  box->Object()->SetLocalScale({1.1f, 1.1f, 1.0f});
  int frames = 0;
  while (drawn() && frames < 60)
    ++frames;
  EXPECT_EQ(out_->Stats().textRenders, renders + 1);
  EXPECT_LT(frames, 60);
  EXPECT_FALSE(drawn());
}

// Pictures past the budget go, least recently drawn first; what the last frame drew stays.
TEST_F(HeadlessRender, KeepsItsPicturesUnderTheBudget) {
  const engine::SpriteHandle square = Load("shapes/red_square.svg");
  const engine::RenderStats& stats = out_->Stats();
  // Each raster 2000 px square: 16 MB. Drawn one per frame, the oldest must go in time.
  const auto frame = [&](std::initializer_list<float> widths) {
    out_->BeginFrame(Color::White(), Color::Black());
    for (float w : widths)
      out_->Draw(square.get(), engine::DrawQuad{{540, 960}, {w, w}}, Color::White());
    out_->EndFrame();
  };
  for (float w : {2000.0f, 2001.0f, 2002.0f, 2003.0f}) {
    frame({w});
    EXPECT_LE(stats.cachedTextureBytes, HeadlessRenderer::kPictureBudgetBytes);
  }
  EXPECT_EQ(stats.spriteRasters, 4u);
  EXPECT_GE(stats.rastersEvicted, 1u);
  frame({2003.0f, 2002.0f});
  EXPECT_EQ(stats.spriteRasters, 4u) << "the most recent ones were kept";
  frame({2000.0f});
  EXPECT_EQ(stats.spriteRasters, 5u) << "the oldest was released, and is made again";
}

// A sliced picture turned or mirrored (a button's wobble) is one picture: no line of the
// background shows between its pieces.
TEST_F(HeadlessRender, ATurnedSlicedPictureHasNoSeams) {
  const engine::SpriteHandle square = Load("shapes/red_square.svg");
  struct Case {
    float angle;
    bool flipX;
  };
  for (const Case c :
       {Case{1.0f, false}, Case{-0.75f, false}, Case{0.0f, true}, Case{3.0f, true}}) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << (c.flipX ? ", mirrored" : ""));
    out_->BeginFrame(Color::White(), Color::Black());
    engine::DrawQuad quad{{540, 960}, {380, 150}, c.angle, c.flipX, false};
    out_->DrawSliced(*square, quad, {57.3f, 40.1f, 63.7f, 44.9f}, {1, 1}, Color::White());
    out_->EndFrame();
    // Across the piece edges (x = 540 - 190 + 57.3, 540 + 190 - 63.7; y = 960 - 75 + 40.1,
    // 960 + 75 - 44.9), well inside the turned outline.
    for (int x = 360; x <= 720; ++x)
      ASSERT_TRUE(Near(At(*out_, {static_cast<float>(x), 960}), {255, 0, 0})) << "x " << x;
    for (int y = 900; y <= 1020; ++y)
      ASSERT_TRUE(Near(At(*out_, {540, static_cast<float>(y)}), {255, 0, 0})) << "y " << y;
    for (int y = 900; y <= 1020; ++y)
      ASSERT_TRUE(Near(At(*out_, {407, static_cast<float>(y)}), {255, 0, 0})) << "y " << y;
    for (int x = 360; x <= 720; ++x)
      ASSERT_TRUE(Near(At(*out_, {static_cast<float>(x), 925}), {255, 0, 0})) << "x " << x;
  }
}

// A turned or mirrored picture lands where its corners go: a red top-left quarter on blue,
// 200 x 100, drawn twice its size, turned counter-clockwise and mirrored in its own axes;
// blended by its alpha over what is below, and kept inside the clip.
TEST_F(HeadlessRender, ATurnedPictureLandsWhereItsCornersGo) {
  std::string error;
  const engine::SpriteHandle quarter = engine::Sprite::FromSvgText(
      "quarter",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
      R"(<rect width="200" height="100" fill="#0000ff"/><rect width="100" height="50" )"
      R"(fill="#ff0000"/></svg>)",
      &error);
  ASSERT_TRUE(quarter) << error;
  struct Case {
    float angle;
    bool flipX, flipY;
    Vec2 red;  // the middle of the red quarter, from the centre (reference pixels, y up)
  };
  for (const Case c :
       {Case{0.0f, true, false, {100, 50}}, Case{0.0f, false, true, {-100, -50}},
        Case{90.0f, false, false, {-50, -100}}, Case{180.0f, false, false, {100, -50}},
        Case{-90.0f, true, false, {50, -100}}}) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << (c.flipX ? ", mirrored in x" : "")
                                    << (c.flipY ? ", mirrored in y" : ""));
    out_->BeginFrame(Color::White(), Color::Black());
    out_->Draw(quarter.get(), engine::DrawQuad{{540, 960}, {400, 200}, c.angle, c.flipX, c.flipY},
               Color::White());
    out_->EndFrame();
    const Vec2 center{540, 960};
    EXPECT_TRUE(Near(At(*out_, center + c.red), {255, 0, 0}));
    EXPECT_TRUE(Near(At(*out_, center - c.red), {0, 0, 255}));
    EXPECT_TRUE(Near(At(*out_, center + c.red * 2.4f), {255, 255, 255})) << "outside the picture";
  }

  // Half transparent, turned a little, half of it clipped away.
  out_->BeginFrame(Color::White(), Color::Black());
  out_->PushClip(engine::Rect{{0, 0}, {540, 1920}});
  out_->Draw(quarter.get(), engine::DrawQuad{{540, 960}, {400, 200}, 1.0f, false, false},
             Color{1, 1, 1, 0.5f});
  out_->PopClip();
  out_->EndFrame();
  EXPECT_TRUE(Near(At(*out_, {440, 1010}), {255, 128, 128}));
  EXPECT_TRUE(Near(At(*out_, {440, 910}), {128, 128, 255}));
  EXPECT_TRUE(Near(At(*out_, {640, 910}), {255, 255, 255})) << "drawn outside the clip";
}

TEST(HeadlessLetterbox, TheBarsTakeTheTopmostActiveScreensEdgeColour) {
  // A square frame: the 9:16 reference in the middle, bars of 420 px at its sides.
  std::string error;
  auto renderer = HeadlessRenderer::Create(1920, 1920, &error);
  ASSERT_TRUE(renderer) << error;
  const HeadlessRenderer* out = renderer.get();
  engine::Scene scene;
  auto& system = scene.Emplace<engine::RenderSystem>(scene, std::move(renderer));
  system.Letterbox = Color::Hex(0x102030);
  const auto canvas = [&](const char* name, int order, Color edge) {
    GameObject* o = scene.CreateObject(name);
    o->AddComponent<RectTransform>();
    auto* c = o->AddComponent<engine::Canvas>();
    c->SetSortOrder(order);
    c->SetEdgeColor(edge);
    return o;
  };
  GameObject* over = canvas("Over", 20, Color::Hex(0x405060));
  GameObject* under = canvas("Under", 10, Color::Hex(0x708090));
  GameObject* plain = scene.CreateObject("Plain");  // no edge of its own: it decides nothing
  plain->AddComponent<RectTransform>();
  plain->AddComponent<engine::Canvas>()->SetSortOrder(30);
  const struct {
    bool over, under;
    Rgb bars;
  } cases[] = {
      {true, true, {0x40, 0x50, 0x60}},
      {false, true, {0x70, 0x80, 0x90}},
      {false, false, {0x10, 0x20, 0x30}},
  };
  for (const auto& c : cases) {
    over->SetActive(c.over);
    under->SetActive(c.under);
    system.DrawFrame();
    EXPECT_TRUE(Near(out->PixelAt(10, 960), c.bars));
    EXPECT_TRUE(Near(out->PixelAt(1910, 960), c.bars));
    // What the page is told for its own sides.
    EXPECT_NEAR(system.BarsColor().r * 255, c.bars.r, 1);
    EXPECT_NEAR(system.BarsColor().b * 255, c.bars.b, 1);
  }
}

TEST(HeadlessRendererCreate, FailsClearlyWithoutTheFontFamily) {
  std::string error;
  EXPECT_EQ(HeadlessRenderer::Create(64, 64, &error, "No Such Family Anywhere"), nullptr);
  EXPECT_NE(error.find("No Such Family Anywhere"), std::string::npos) << error;
  EXPECT_NE(error.find("not installed"), std::string::npos) << error;
  EXPECT_EQ(HeadlessRenderer::Create(0, 64, &error), nullptr);
}

TEST(HeadlessRendererCreate, FindsTheGamesRoundedFont) {
  std::string error;
  const auto fonts = engine::LocateFontFamily(engine::kDefaultFontFamily, &error);
  ASSERT_TRUE(fonts) << error;
  EXPECT_EQ(fonts->family, "Comfortaa");
  EXPECT_NE(fonts->regular.find("Comfortaa"), std::string::npos);
  EXPECT_NE(fonts->bold.find("Bold"), std::string::npos);
}

}  // namespace
