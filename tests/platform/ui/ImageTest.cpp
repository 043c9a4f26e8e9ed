/*
 * Checks the shapes an Image works out for drawing, without drawing them. A table of fill cases
 * builds geometry in a 200 x 200 square and measures it three ways: total area, one point that
 * must be covered and one that must not. InTriangle and Covers do the point tests on the raw
 * triangles, so the cases don't depend on how the mesh is cut up. The tests with sprites add a
 * render device and a 40 x 20 texture, because aspect and native size come from the sprite's
 * pixels.
 */
#include <cmath>

#include <SDL.h>

#include "UiFixture.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace engine::ui::test {
namespace {

// Each cross product tells which side of an edge the point is on. Mixed signs mean outside, so
// both windings work, and a point exactly on an edge gives a zero and counts as inside.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
  const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

bool Covers(const ImageGeometry& g, glm::vec2 p) {
  // Comparing i + 2 with the size, rather than i with size - 2, keeps an empty index list from
  // wrapping round in unsigned arithmetic.
  for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3)
    if (InTriangle(p, g.positions[static_cast<std::size_t>(g.indices[i])],
                   g.positions[static_cast<std::size_t>(g.indices[i + 1])],
                   g.positions[static_cast<std::size_t>(g.indices[i + 2])]))
      return true;
  return false;
}

// One row of the fill table. The expected area is kept apart from the amount because the two
// differ when the amount is out of range: 7.0 must fill exactly 1.0 of the square.
struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float areaFraction;
  glm::vec2 filled;  // fractions of the rectangle that must be covered...
  glm::vec2 empty;   // ...and one that must not
};

class FillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FilledImagesCoverTheirAmountFromTheirOrigin) {
  const FillCase& c = GetParam();
  // A square of 200 with its pivot at the bottom-left, so local = fraction * 200.
  RectTransform* rt = MakeRect("img", canvas, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {200, 200});
  Image* image = rt->gameObject().AddComponent<Image>();
  image->type = ImageType::Filled;
  image->fillMethod = c.method;
  image->fillOrigin = c.origin;
  image->fillClockwise = c.clockwise;
  image->SetFillAmount(c.amount);
  ImageGeometry g;
  image->BuildGeometry(g);
  // A 30% fill should give 12000 of the 40000 square units. Area alone can't tell which side was
  // filled, hence the two probes below.
  EXPECT_NEAR(g.Area() / (200.0f * 200.0f), c.areaFraction, 1e-3f);
  // An empty fill has no covered point to probe, and a full one has no bare point, so those rows
  // leave that field as {}.
  if (c.areaFraction > 0.0f) {
    EXPECT_TRUE(Covers(g, c.filled * 200.0f)) << "filled probe";
  }
  if (c.areaFraction < 1.0f) {
    EXPECT_FALSE(Covers(g, c.empty * 200.0f)) << "empty probe";
  }
  for (std::size_t i = 0; i < g.positions.size(); ++i) {  // texture fractions follow the positions
    EXPECT_NEAR(g.uvs[i].x * 200.0f, g.positions[i].x, 1e-3f);
    EXPECT_NEAR(g.uvs[i].y * 200.0f, g.positions[i].y, 1e-3f);
  }
}

// Origins count from the bottom for Radial360: 0 bottom, 1 right, 2 top. In radial360_top_cw_12_5
// the sweep is 45 degrees, from straight up to the top-right corner. The probe {.6, .9} lies about
// 14 degrees clockwise of up, so it is covered; its mirror {.4, .9} lies as far the other way and
// is reached last.
INSTANTIATE_TEST_SUITE_P(
    Amounts, FillTest,
    ::testing::Values(
        FillCase{"horizontal_left_0", FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {}, {.5f, .5f}},
        FillCase{"horizontal_left_30", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {.2f, .5f}, {.4f, .5f}},
        FillCase{"horizontal_right_30", FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {.8f, .5f}, {.6f, .5f}},
        FillCase{"vertical_bottom_75", FillMethod::Vertical, 0, true, 0.75f, 0.75f, {.5f, .7f}, {.5f, .8f}},
        FillCase{"vertical_top_25", FillMethod::Vertical, 1, true, 0.25f, 0.25f, {.5f, .9f}, {.5f, .7f}},
        FillCase{"full", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {.01f, .99f}, {}},
        FillCase{"over_one_is_full", FillMethod::Vertical, 0, true, 7.0f, 1.0f, {.5f, .99f}, {}},
        // Radial 360 from the bottom: clockwise reaches the left side first.
        FillCase{"radial360_bottom_cw_25", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {.25f, .25f}, {.75f, .25f}},
        FillCase{"radial360_bottom_ccw_25", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {.75f, .25f}, {.25f, .25f}},
        FillCase{"radial360_bottom_cw_50", FillMethod::Radial360, 0, true, 0.5f, 0.5f, {.25f, .75f}, {.75f, .5f}},
        FillCase{"radial360_top_cw_12_5", FillMethod::Radial360, 2, true, 0.125f, 0.125f, {.6f, .9f}, {.4f, .9f}},
        FillCase{"radial360_right_cw_75", FillMethod::Radial360, 1, true, 0.75f, 0.75f, {.2f, .8f}, {.9f, .9f}},
        // Radial 90 pivots on a corner; radial 180 on the middle of an edge.
        FillCase{"radial90_bottomleft_cw_50", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {.2f, .8f}, {.8f, .2f}},
        FillCase{"radial90_topright_ccw_50", FillMethod::Radial90, 2, false, 0.5f, 0.5f, {.2f, .8f}, {.8f, .2f}},
        FillCase{"radial180_bottom_cw_50", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {.2f, .5f}, {.8f, .5f}},
        FillCase{"radial180_left_ccw_50", FillMethod::Radial180, 1, false, 0.5f, 0.5f, {.5f, .2f}, {.5f, .8f}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// The type is left at its default, so this also pins that a new Image is not a filled one. The
// amount is still stored and clamped, ready for a later change of type.
TEST_F(UiTest, ASimpleImageIgnoresItsFillAmount) {
  RectTransform* rt = Box("img", canvas, {0, 0}, {100, 40});
  Image* image = rt->gameObject().AddComponent<Image>();
  image->SetFillAmount(0.1f);
  ImageGeometry g;
  image->BuildGeometry(g);
  EXPECT_NEAR(g.Area(), 4000.0f, 1e-2f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.1f);
  image->SetFillAmount(-3.0f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

// Images with real sprites need a render device for their textures.
class SpriteImageTest : public UiTest {
 protected:
  // The surface is needed just until the texture has been made from it, and is freed here by the
  // code that created it.
  SpriteImageTest() : device(RenderDevice::CreateOffscreen(108, 192)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    texture = device->textures().FromSurface(s, "wide");
    SDL_FreeSurface(s);
  }
  // The texture came from the device's texture store, so this reference is dropped before the
  // device's.
  ~SpriteImageTest() override {
    texture.reset();
    device.reset();
  }
  std::shared_ptr<RenderDevice> device;
  TexturePtr texture;
};

// With the pivot at the top-left, the local rectangle runs down from y = 0 to -100. That makes it
// visible which edge stays put when the height shrinks.
TEST_F(SpriteImageTest, PreserveAspectShrinksTheRectangleAroundThePivot) {
  RectTransform* rt = MakeRect("img", canvas, {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100});
  Image* image = rt->gameObject().AddComponent<Image>();
  image->SetSprite(Sprite::FromTexture(texture));  // 2 : 1
  EXPECT_EQ(image->DrawRect(), (Rect{0, -100, 100, 100}));
  image->preserveAspect = true;
  // Half as tall, kept at the top because the pivot is there.
  EXPECT_EQ(image->DrawRect(), (Rect{0, -50, 100, 50}));
  // Now the height is the limit: 10 high at 2 : 1 allows a width of 20, kept at the left where the
  // new pivot is.
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({100, 10});
  EXPECT_EQ(image->DrawRect(), (Rect{0, 0, 20, 10}));
}

// The anchors start out stretched over the canvas, where a size would be added to the parent's.
// They must be brought together for the result to be the sprite's 30 x 12, which is its own part
// of the texture and not the whole 40 x 20.
TEST_F(SpriteImageTest, NativeSizeIsTheSpritesPixels) {
  RectTransform* rt = MakeRect("img", canvas, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  Image* image = rt->gameObject().AddComponent<Image>();
  image->SetSprite(Sprite::FromTexture(texture, 100.0f, glm::vec2(0.5f), RectF{0, 0, 30, 12}));
  image->SetNativeSize();
  EXPECT_EQ(rt->size(), glm::vec2(30, 12));
  EXPECT_EQ(rt->anchorMin(), rt->anchorMax());
}

}  // namespace
}  // namespace engine::ui::test
