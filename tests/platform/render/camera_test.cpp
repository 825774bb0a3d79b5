#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"

namespace {

using engine::Camera;
using engine::Screen;
using engine::ScreenMapping;
using engine::Vec2;
using engine::Vec3;

constexpr float kEps = 1e-4f;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

TEST(Camera, ConvertsReferencePixelsToWorldUnits) {
  engine::Scene scene;
  const Camera& camera = scene.Get<Camera>();
  EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 192.0f);
  EXPECT_FLOAT_EQ(camera.HalfHeight(), 5.0f);
  EXPECT_FLOAT_EQ(camera.HalfWidth(), 2.8125f);

  struct Case {
    Vec3 screen;
    Vec3 world;
  };
  // The camera stands at z = -10: a depth of 10 lands on the table's plane.
  const Case cases[] = {
      {{540, 960, 10}, {0, 0, 0}},
      {{0, 0, 10}, {-2.8125f, -5, 0}},
      {{1080, 1920, 10}, {2.8125f, 5, 0}},
      {{540 + 192, 960 - 2 * 192, 9.14f}, {1, -2, -0.86f}},
      // The shelf's top edge and the drop line of the table.
      {{540, 700, 10}, {0, -260.0f / 192.0f, 0}},
      {{540, 960 + 2.6f * 192, 10}, {0, 2.6f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen.x << "," << c.screen.y);
    ExpectNear(camera.ScreenToWorld(c.screen), c.world);
    const Vec2 back = camera.WorldToScreen(c.world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
  }
}

TEST(Camera, KeepsItsWidthOnATallerScreenAndShowsMoreHeight) {
  engine::Scene scene;
  scene.Get<Screen>().SetOutputSize(1080, 2340);  // 9:19.5
  const Camera& camera = scene.Get<Camera>();
  EXPECT_FLOAT_EQ(camera.HalfWidth(), 2.8125f);
  EXPECT_FLOAT_EQ(camera.HalfHeight(), 2340.0f / 2.0f / 192.0f);
  ExpectNear(camera.ScreenToWorld({540, 1170, 10}), {0, 0, 0});
  ExpectNear(camera.ScreenToWorld({0, 2340, 10}), {-2.8125f, 6.09375f, 0});
}

TEST(ScreenMapping, FitsTheReferenceToTheOutput) {
  // The default window: half the reference size.
  const ScreenMapping window = ScreenMapping::ForOutput(540, 960);
  EXPECT_FLOAT_EQ(window.scale, 0.5f);
  EXPECT_EQ(window.referenceSize, (Vec2{1080, 1920}));
  EXPECT_EQ(window.ToOutput({0, 0}), (Vec2{0, 960}));
  EXPECT_EQ(window.ToReference({270, 480}), (Vec2{540, 960}));

  // Taller: the width fits, the height is free space.
  const ScreenMapping tall = ScreenMapping::ForOutput(540, 1170);
  EXPECT_FLOAT_EQ(tall.scale, 0.5f);
  EXPECT_FLOAT_EQ(tall.referenceSize.y, 2340.0f);

  // Wider: the height fits and the sides are letterboxed.
  const ScreenMapping wide = ScreenMapping::ForOutput(1920, 1080);
  EXPECT_FLOAT_EQ(wide.scale, 1080.0f / 1920.0f);
  EXPECT_EQ(wide.referenceSize, (Vec2{1080, 1920}));
  EXPECT_FLOAT_EQ(wide.offset.x, (1920.0f - 1080.0f * wide.scale) / 2.0f);
  const Vec2 center = wide.ToReference({960, 540});
  EXPECT_NEAR(center.x, 540.0f, 1e-3f);
  EXPECT_NEAR(center.y, 960.0f, 1e-3f);
  // A point in the left bar lies left of the reference area.
  EXPECT_LT(wide.ToReference({10, 540}).x, 0.0f);
}

}  // namespace
