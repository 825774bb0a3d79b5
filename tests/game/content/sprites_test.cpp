// Every picture the game ships parses and draws something: each SVG under content/sprites
// and the picture of every catalogue record, drawn at shelf size on the headless renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/economy/Catalogue.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/Sprite.h"

namespace toyswap {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(TOYSWAP_SOURCE_DIR) / "content";

// How many pixels of a 180 x 180 drawing of the sprite are not the background.
int PaintedPixels(engine::HeadlessRenderer& r, const engine::Sprite& sprite) {
  const engine::Color background{1, 0, 1, 1};  // a colour no sprite is made of, opaque
  r.BeginFrame(background, background);
  // 180 x 180 at the centre of a 1080 x 1920 reference on a small output.
  r.Draw(&sprite, engine::DrawQuad{{540, 960}, {1080, 1080}}, engine::Color::White());
  r.EndFrame();
  int painted = 0;
  for (int y = 0; y < r.OutputHeight(); y += 2) {
    for (int x = 0; x < r.OutputWidth(); x += 2) {
      const auto p = r.PixelAt(x, y);
      if (!(p.r == 255 && p.g == 0 && p.b == 255)) ++painted;
    }
  }
  return painted;
}

TEST(ContentSprites, EverySpriteParsesAndDrawsSomething) {
  std::string error;
  auto renderer = engine::HeadlessRenderer::Create(180, 320, &error);
  ASSERT_NE(renderer, nullptr) << error;
  engine::SpriteLibrary library(kContent);
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(kContent / "sprites")) {
    if (entry.path().extension() == ".svg") {
      paths.push_back(fs::relative(entry.path(), kContent / "sprites").generic_string());
    }
  }
  const CatalogueLoad catalogue = LoadCatalogue((kContent / "catalogue.json").string(), "");
  ASSERT_TRUE(catalogue.catalogue) << catalogue.error;
  for (const auto* records : {&catalogue.catalogue->Toys, &catalogue.catalogue->Pops}) {
    for (const TradableScriptable& t : *records)
      paths.push_back(t.SpritePath);
  }
  ASSERT_GT(paths.size(), 40u);
  // The check itself: a picture with nothing in it is caught.
  const auto blank = engine::Sprite::FromSvgText(
      "blank",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10"></svg>)",
      &error);
  ASSERT_NE(blank, nullptr) << error;
  EXPECT_EQ(PaintedPixels(*renderer, *blank), 0);
  for (const std::string& path : paths) {
    std::string why;
    const engine::SpriteHandle sprite = library.Load(path, &why);
    ASSERT_NE(sprite, nullptr) << path << ": " << why;
    EXPECT_GT(sprite->Size().x, 0.0f) << path;
    EXPECT_GT(PaintedPixels(*renderer, *sprite), 20) << path << " comes out empty";
  }
}

}  // namespace
}  // namespace toyswap
