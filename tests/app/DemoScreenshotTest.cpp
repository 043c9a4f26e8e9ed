// Runs `quimbly --demo` headless and looks at the picture it writes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "platform/render/Image.h"

#include "common/RunProgram.h"

namespace {

using engine::Image;

const std::filesystem::path SHOTS = std::filesystem::path(QUIMBLY_BINARY_DIR) / "screenshots";

int RunProgram(const std::string& args) {
  return quimbly::test::RunQuimbly(args).code;
}

// World point of the demo's camera (10 units half height on 540 x 960) to a pixel.
glm::ivec2 Px(float x, float y) { return {static_cast<int>(270 + 48 * x), static_cast<int>(480 - 48 * y)}; }

template <class Pred>
int Count(const Image& image, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (pred(image.Pixel(x, y))) ++n;
  return n;
}

bool IsSoil(glm::vec4 c) {
  return std::abs(c.r - 0.36f) < 0.03f && std::abs(c.g - 0.24f) < 0.03f && std::abs(c.b - 0.16f) < 0.03f;
}

TEST(Demo, HeadlessScreenshotShowsEveryFacility) {
  std::filesystem::create_directories(SHOTS);
  const auto shot = SHOTS / "demo.png";
  std::filesystem::remove(shot);
  ASSERT_EQ(RunProgram("--demo --headless --frames 30 --seed 1 --data-dir \"" + (SHOTS / "demo-data").string() +
                "\" --screenshot \"" + shot.string() + "\""),
            0);
  std::string error;
  const auto loaded = engine::LoadImageFile(shot, &error);
  ASSERT_TRUE(loaded) << error;
  const Image& image = *loaded;
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);

  // Not blank: mostly soil, but plenty that is not.
  const int notSoil = Count(image, 0, 0, 540, 960, [](glm::vec4 c) { return !IsSoil(c); });
  EXPECT_GT(notSoil, 540 * 960 / 20);
  EXPECT_LT(notSoil, 540 * 960 / 2);

  // The skinned strip near its root: pink.
  glm::ivec2 p = Px(-3.9f, 5.5f);
  glm::vec4 c = image.Pixel(p.x, p.y);
  EXPECT_GT(c.r, 0.6f);
  EXPECT_GT(c.r, c.g + 0.2f);
  // The masked stripes: orange at the centre, soil at a corner of the square outside the disc.
  p = Px(3.0f, 5.5f);
  c = image.Pixel(p.x, p.y);
  EXPECT_GT(c.r, 0.85f);
  EXPECT_LT(c.b, 0.3f);
  p = Px(3.0f + 1.45f * 0.5f, 5.5f + 1.45f * 0.866f);
  EXPECT_TRUE(IsSoil(image.Pixel(p.x, p.y)));
  // Rich text: white digits and a blue inline gem in the label's line.
  EXPECT_GT(Count(image, 200, 355, 280, 405, [](glm::vec4 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 30);
  EXPECT_GT(Count(image, 290, 355, 345, 405, [](glm::vec4 c) { return c.b > 0.8f && c.r < 0.4f; }), 30);
  // The button: green around a white caption.
  c = image.Pixel(185, 535);
  EXPECT_GT(c.g, 0.5f);
  EXPECT_GT(c.g, c.r + 0.2f);
  EXPECT_GT(Count(image, 220, 515, 320, 555, [](glm::vec4 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 30);
  // The tweened gem has left its start (x = -3.5) by the 30th frame.
  int sum = 0, n = 0;
  for (int x = 0; x < 540; ++x)
    for (int y = Px(0, -3.6f).y; y < Px(0, -4.4f).y; ++y) {
      const glm::vec4 g = image.Pixel(x, y);
      if (g.b > 0.8f && g.r < 0.5f) {
        sum += x;
        ++n;
      }
    }
  ASSERT_GT(n, 50);
  EXPECT_GT(sum / n, Px(-3.0f, 0).x);
  EXPECT_LT(sum / n, Px(0.0f, 0).x);
  // The animated leaf: green.
  p = Px(-3.0f, -7.5f);
  c = image.Pixel(p.x, p.y);
  EXPECT_GT(c.g, c.r + 0.15f);
  EXPECT_GT(c.g, c.b + 0.15f);
  // The particle burst: warm dots around its emitter.
  const glm::ivec2 burst = Px(3.0f, -7.5f);
  EXPECT_GT(Count(image, burst.x - 110, burst.y - 110, burst.x + 110, burst.y + 110,
                  [](glm::vec4 c) { return !IsSoil(c) && c.r > c.b + 0.2f && c.g > c.b; }),
            100);
}

TEST(Demo, UnwritableScreenshotFailsTheRun) {
  EXPECT_NE(RunProgram("--headless --frames 1 --screenshot /proc/no-such-dir/shot.png"), 0);
}

}  // namespace
