#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using engine::SpriteLibrary;

SpriteLibrary TestLibrary() {
  return SpriteLibrary(std::string(TOYSWAP_SOURCE_DIR) + "/tests/platform/render/data");
}

TEST(SpriteLibrary, LoadsAnSvgWithItsOwnSizeOnce) {
  SpriteLibrary library = TestLibrary();
  std::string error;
  const engine::SpriteHandle wide = library.Load("shapes/wide.svg", &error);
  ASSERT_TRUE(wide) << error;
  EXPECT_EQ(wide->Size(), (engine::Vec2{300, 150}));
  EXPECT_EQ(library.Load("shapes/wide.svg"), wide);
  EXPECT_NE(library.Load("shapes/frame.svg")->Id(), wide->Id());
}

// The size comes from the root element when it gives plain pixels, and from the
// rasteriser otherwise; either way it is the size the picture is drawn at.
TEST(Sprite, TakesItsSizeFromTheRootElementOrTheRasteriser) {
  struct Case {
    const char* root;
    engine::Vec2 size;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="150">)", {300, 150}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" height='40.2px' width='64px'>)", {64, 41}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="3" width="20" height="10">)",
       {20, 10}},
      // No size on the root: the view box's.
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 80">)", {120, 80}},
      // Not in pixels: the rasteriser converts (an inch is 96 pixels).
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="0.5in">)", {96, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    std::string error;
    const auto sprite = engine::Sprite::FromSvgText(
        "case", std::string(c.root) + R"(<rect width="10" height="10" fill="#f00"/></svg>)",
        &error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->Size(), c.size);
  }
}

TEST(SpriteLibrary, FailsClearlyNamingTheFile) {
  engine::Log::SetStderrEnabled(false);
  SpriteLibrary library = TestLibrary();
  struct Case {
    const char* path;
    const char* says;
  };
  const Case cases[] = {
      {"shapes/missing.svg", "cannot open"},
      {"shapes", "cannot open"},  // a folder
      {"broken.svg", "not a usable SVG"},
      {"empty.svg", "empty"},
      {"../data/sprites/broken.svg", "must stay inside"},
      {"shapes/../../outside.svg", "must stay inside"},
      {"/etc/passwd", "must stay inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::ScopedLogCapture log;
    std::string error;
    EXPECT_EQ(library.Load(c.path, &error), nullptr);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    const std::string name = std::string(c.path).substr(std::string(c.path).rfind('/') + 1);
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_EQ(log.Count(error), 1);
    // Asked again (by the next object that shows it), it fails the same way, quietly.
    std::string again;
    EXPECT_EQ(library.Load(c.path, &again), nullptr);
    EXPECT_EQ(again, error);
    EXPECT_EQ(log.Count(error), 1);
  }
  engine::Log::SetStderrEnabled(true);
}

TEST(SpriteRenderer, SizeFollowsTheSpriteUnlessSet) {
  SpriteLibrary library = TestLibrary();
  engine::SpriteRenderer r;
  r.SetSprite(library.Load("shapes/wide.svg"));
  // 192 sprite pixels to the world unit.
  EXPECT_EQ(r.Size(), (engine::Vec2{300.0f / 192.0f, 150.0f / 192.0f}));
  r.SetSize({0, 1});
  EXPECT_EQ(r.Size(), (engine::Vec2{2, 1}));
  r.SetSize({1, 3});
  EXPECT_EQ(r.Size(), (engine::Vec2{1, 3}));
}

}  // namespace
