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

// The size comes from the root element, in whatever unit it is given (96 pixels to the
// inch, 16 to the em), or from the viewBox for a side it does not give in a length; it is
// the size the picture is drawn at, and nothing is rasterised to learn it.
TEST(Sprite, TakesItsSizeFromTheRootElement) {
  struct Case {
    const char* root;
    engine::Vec2 size;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="150">)", {300, 150}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" height='40.2px' width='64px'>)", {64, 41}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="3" width="20" height="10">)",
       {20, 10}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 80">)", {120, 80}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="10,10,120,80" width="60">)", {60, 80}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="0.5in">)", {96, 48}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="72pt" height="1pc">)", {96, 16}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="25.4mm" height="2.54cm">)", {96, 96}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="2em" height="2ex">)", {32, 16}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="50%" viewBox="0 0 9 7">)",
       {9, 7}},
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

// A picture that declares a size past the limit, in any unit or by its viewBox, or none
// at all, is refused before the rasteriser sees it (at its natural size it would take
// gigabytes).
TEST(Sprite, RefusesASizePastTheLimitWhateverItsUnit) {
  struct Case {
    const char* root;
    const char* says;
  };
  const Case cases[] = {
      {R"(<svg width="20000pt" height="20000pt">)", "past 16384"},
      {R"(<svg viewBox="0 0 30000 30000">)", "past 16384"},
      {R"(<svg width="1e9" height="10">)", "past 16384"},
      {R"(<svg width="100" height="1e9px">)", "past 16384"},
      {R"(<svg width="200in" height="1in">)", "past 16384"},
      {R"(<svg width="5000mm" height="10mm">)", "past 16384"},
      {R"(<svg width="500cm" height="10mm">)", "past 16384"},
      {R"(<svg width="2000pc" height="10">)", "past 16384"},
      {R"(<svg width="2000em" height="10">)", "past 16384"},
      {R"(<svg width="100%" height="100%" viewBox="0 0 100 1e30">)", "past 16384"},
      {R"(<svg width="100%" height="100%">)", "declares no size"},
      {R"(<svg>)", "declares no size"},
      {R"(<svg width="10" height="wide">)", "declares no size"},
      {R"(<svg width="10km" height="10">)", "declares no size"},
      {R"(<svg width="0" height="10">)", "no size"},
      {R"(<svg width="-5in" height="10">)", "no size"},
      {R"(<svg width="nan" height="10">)", "declares no size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    std::string error;
    EXPECT_EQ(
        engine::Sprite::FromSvgText(
            "huge.svg", std::string(c.root) + R"(<rect width="1" height="1"/></svg>)", &error),
        nullptr);
    EXPECT_NE(error.find("huge.svg"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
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
