/*
 * Checks the camera's conversions between world, viewport and screen points, its clip planes, the
 * choice of the main camera and the viewport rectangle. The conversion tests compare numbers only,
 * while the clip plane test draws a frame for each depth and looks at one pixel. Viewport and
 * screen points have their origin at the bottom left, and their z is the distance in front of the
 * camera.
 */
#include <glm/gtc/quaternion.hpp>

#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace engine::test {
namespace {

using CameraTest = RenderFixture;

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeight) {
  camera->transform().SetPosition({3.0f, 4.0f, -10.0f});
  // 540 x 960: aspect 0.5625, 20 units tall, 11.25 wide.
  EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
  struct Case {
    glm::vec3 world;
    glm::vec3 viewport;
  };
  // The camera stands at (3, 4, -10), so a depth is the world z plus 10: z 5 gives 15. The top
  // edge is y = 4 + 10 = 14, and the left edge is x = 3 - 5.625.
  const Case cases[] = {
      {{3.0f, 4.0f, 0.0f}, {0.5f, 0.5f, 10.0f}},
      {{3.0f, 14.0f, 0.0f}, {0.5f, 1.0f, 10.0f}},
      {{3.0f - 5.625f, -6.0f, 5.0f}, {0.0f, 0.0f, 15.0f}},
      {{3.0f + 5.625f, 4.0f, -10.0f}, {1.0f, 0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    const glm::vec3 v = camera->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
    EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
    // Feeds the result back, so the two directions must be inverses of each other, depth included.
    const glm::vec3 back = camera->ViewportToWorldPoint(v);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    // Screen points: pixels from the bottom-left corner.
    const glm::vec3 s = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.viewport.x * WIDTH, 1e-2f);
    EXPECT_NEAR(s.y, c.viewport.y * HEIGHT, 1e-2f);
    const glm::vec3 w = camera->ScreenToWorldPoint(s);
    EXPECT_NEAR(w.x, c.world.x, 1e-3f);
    EXPECT_NEAR(w.y, c.world.y, 1e-3f);
  }
}

TEST_F(CameraTest, NearClipCornerAndViewBounds) {
  camera->nearClipPlane = 0.3f;
  // The bottom-right corner at the near clip distance, as the side walls place themselves.
  const glm::vec3 corner = camera->ViewportToWorldPoint({1.0f, 0.0f, camera->nearClipPlane});
  EXPECT_NEAR(corner.x, 5.625f, 1e-4f);
  EXPECT_NEAR(corner.y, -10.0f, 1e-4f);
  EXPECT_NEAR(corner.z, -9.7f, 1e-4f);
  const Bounds2 b = camera->ViewBounds();
  EXPECT_NEAR(b.min.x, -5.625f, 1e-4f);
  EXPECT_NEAR(b.max.y, 10.0f, 1e-4f);
}

TEST_F(CameraTest, OnlyWhatLiesBetweenTheClipPlanesIsDrawn) {
  GameObject* o = scene.CreateGameObject("sprite");
  o->AddComponent<SpriteRenderer>()->sprite =
      Sprite::FromAsset(WriteAsset("art/red.svg", SvgRect(100, 100, "#ff0000")));
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 100.0f;
  struct Case {
    float z;
    bool drawn;
  };
  // Depths are z + 10, against planes at 0.3 and 100: -9.8 gives 0.2, just too near; -11 lies
  // behind the camera; 89 gives 99, still drawn; 91 gives 101, too far.
  const Case cases[] = {{0.0f, true}, {-9.8f, false}, {-11.0f, false}, {89.0f, true}, {91.0f, false}};
  for (const Case& c : cases) {
    o->transform().SetPosition({0, 0, c.z});
    const Image image = Frame();
    EXPECT_EQ(At(image, {0, 0, 0}).r > 0.5f, c.drawn) << c.z;
  }
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
  GameObject* other = scene.CreateGameObject("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  // An inactive camera no longer counts, so main falls back to the other one.
  camera->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
}

TEST_F(CameraTest, ViewportRectLimitsThePixels) {
  // The bottom right quarter. The camera looks at the world origin, which therefore lands in the
  // middle of that quarter, (405, 240) in pixels of the whole 540 x 960 screen, not of the
  // quarter.
  camera->rect = RectF{0.5f, 0.0f, 0.5f, 0.5f};
  EXPECT_EQ(camera->pixelWidth(), WIDTH / 2);
  EXPECT_EQ(camera->pixelHeight(), HEIGHT / 2);
  const glm::vec3 s = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(s.x, WIDTH * 0.75f, 1e-2f);
  EXPECT_NEAR(s.y, HEIGHT * 0.25f, 1e-2f);
}

}  // namespace
}  // namespace engine::test
