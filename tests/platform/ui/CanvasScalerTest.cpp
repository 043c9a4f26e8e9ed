/*
 * Checks how a canvas laid out for a 1080 x 1920 reference is scaled to other screens. The
 * parameterised test sets a screen size, runs the layout, and compares the scale factor and the
 * corners of two rectangles in screen pixels. A second test asks a bare scaler for its factor in
 * the other modes, with no canvas involved. The last changes the screen size between two frames
 * and expects the layout to follow without being asked.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/core/Transform.h"

namespace engine::ui::test {
namespace {

struct ScaleCase {
  const char* name;
  int width, height;
  // 0 follows the width, 1 the height, and values between them blend the two.
  float match;
  float scale;  // screen pixels per canvas unit
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, TheReferenceLayoutScalesWithTheScreen) {
  const ScaleCase& c = GetParam();
  // Must come before Layout, which takes the screen size from here.
  Screen::SetFallbackSize({c.width, c.height});
  canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
  // A button pinned 20 units inside the top-right corner, and a full-screen backdrop.
  RectTransform* pin = MakeRect("pin", canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
  // Anchored from corner to corner with no extra size, so it has to cover the canvas exactly.
  RectTransform* back = MakeRect("back", canvas, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  ui->Layout(scene);

  const Canvas* cv = canvas->GetComponent<Canvas>();
  EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4f);
  const glm::vec2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
  const glm::vec2 canvasSize = RectTransform::Of(*canvas)->size();
  // The canvas is measured in its own units: a 540-pixel screen at scale 0.5 is 1080 units wide.
  EXPECT_NEAR(canvasSize.x * c.scale, screen.x, 1e-2f);
  EXPECT_NEAR(canvasSize.y * c.scale, screen.y, 1e-2f);
  // Corner 0 is the bottom left and corner 2 the top right.
  const auto backCorners = back->GetWorldCorners();
  EXPECT_NEAR(backCorners[0].x, 0.0f, 1e-2f);
  EXPECT_NEAR(backCorners[0].y, 0.0f, 1e-2f);
  EXPECT_NEAR(backCorners[2].x, screen.x, 1e-2f);
  EXPECT_NEAR(backCorners[2].y, screen.y, 1e-2f);
  const glm::vec3 corner = pin->GetWorldCorners()[2];
  // The margin scales too: on the 540-pixel screen, 20 units are 10 pixels, so the corner lies at
  // 530.
  EXPECT_NEAR(corner.x, screen.x - 20 * c.scale, 1e-2f);
  EXPECT_NEAR(corner.y, screen.y - 20 * c.scale, 1e-2f);
  EXPECT_NEAR(pin->GetWorldCorners()[2].x - pin->GetWorldCorners()[0].x, 100 * c.scale, 1e-2f);
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, so case names must keep to those.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{"reference", 1080, 1920, 0.0f, 1.0f},
                      ScaleCase{"default_window", 540, 960, 0.0f, 0.5f},
                      ScaleCase{"default_window_match_height", 540, 960, 1.0f, 0.5f},
                      ScaleCase{"tall_phone_width", 1080, 2340, 0.0f, 1.0f},
                      ScaleCase{"tall_phone_height", 1080, 2340, 1.0f, 2340.0f / 1920.0f},
                      // Between the two in log space: 2^(0.5 log2(1) + 0.5 log2(2340/1920)).
                      ScaleCase{"tall_phone_half", 1080, 2340, 0.5f, 1.1039701f},
                      ScaleCase{"tablet_width", 1536, 2048, 0.0f, 1536.0f / 1080.0f},
                      ScaleCase{"tablet_height", 1536, 2048, 1.0f, 2048.0f / 1920.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(CanvasScalerTest, ExpandKeepsTheReferenceAreaVisibleAndShrinkFillsTheScreen) {
  CanvasScaler s;
  s.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  // The ratios are 1536/1080, about 1.42, and 2048/1920, about 1.07. Expand takes the smaller, so
  // the whole reference area fits; Shrink takes the larger.
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({1536, 2048}), 2048.0f / 1920.0f);
  s.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({1536, 2048}), 1536.0f / 1080.0f);
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2.0f;
  // In this mode the screen size plays no part and scaleFactor is returned as set.
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({1536, 2048}), 2.0f);
  s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({0, 0}), 2.0f);  // no screen yet: no division by zero
}

TEST_F(UiTest, AResizedWindowRescalesTheCanvasOnTheNextFrame) {
  RectTransform* pin = MakeRect("pin", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {10, 10});
  Step();
  EXPECT_NEAR(pin->GetWorldCorners()[0].x, 100.0f, 1e-3f);
  Screen::SetFallbackSize({540, 960});
  // No call to Layout here: the ordinary frame has to notice the new size. At half scale the pin
  // moves from 100 to 50.
  Step();
  EXPECT_NEAR(pin->GetWorldCorners()[0].x, 50.0f, 1e-3f);
  EXPECT_NEAR(pin->GetWorldCorners()[0].y, 50.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::ui::test
