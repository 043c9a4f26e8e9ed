/*
 * Checks where a RectTransform ends up on a 1080 x 1920 screen, and that its different ways of
 * stating a place agree. A table covers anchors, pivot, anchored position and size delta; the
 * other tests change one of these, the parent or the Transform beneath, and read the rest back.
 * Layout is run first where the tree has just been built, while later changes to a rectangle are
 * often read without another pass. Expected corners are in screen pixels, with y pointing up.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"
#include "platform/core/Transform.h"

namespace engine::ui::test {
namespace {

// The tolerance of a thousandth of a pixel absorbs float rounding from the anchor fractions and
// world matrices.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The inputs are those given to MakeRect; worldMin and worldMax are the bottom-left and top-right
// corners they must lead to.
struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  glm::vec2 worldMin, worldMax;  // on the 1080 x 1920 reference screen
};

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
  const LayoutCase& c = GetParam();
  RectTransform* rt = MakeRect("r", canvas, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
  ui->Layout(scene);
  const auto corners = rt->GetWorldCorners();
  ExpectNear(glm::vec2(corners[0]), c.worldMin, "bottom-left");
  ExpectNear(glm::vec2(corners[1]), {c.worldMin.x, c.worldMax.y}, "top-left");
  ExpectNear(glm::vec2(corners[2]), c.worldMax, "top-right");
  ExpectNear(glm::vec2(corners[3]), {c.worldMax.x, c.worldMin.y}, "bottom-right");
  ExpectNear(rt->size(), c.worldMax - c.worldMin, "size");
  // Layout moves the Transform, and that must not be mistaken for a move by the user and written
  // back as a new anchored position.
  ExpectNear(rt->anchoredPosition(), c.anchored, "anchored position survives layout");
  // The own rectangle lies around the pivot.
  ExpectNear(rt->rect().min(), -c.pivot * rt->size(), "local rectangle");
}

// The size is the anchors' span of the parent plus the size delta. The pivot sits at its own
// fraction between the anchors, plus the anchored position. For half_width_band the anchors span
// 270 to 810, so the width is 540 + 20 = 560. The pivot is at 540 + 10 = 550, halfway along, which
// gives 270 to 830.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {490, 935}, {590, 985}},
        LayoutCase{"centre_offset", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-40, 100}, {100, 50}, {450, 1035}, {550, 1085}},
        LayoutCase{"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {870, 1800}, {1070, 1900}},
        LayoutCase{"bottom_left_corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}, {30, 40}, {40, 50}},
        LayoutCase{"pivot_corner_on_centre", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, {540, 960}, {640, 1060}},
        LayoutCase{"stretch_all", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        LayoutCase{"stretch_with_margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}, {50, 100}, {1030, 1820}},
        LayoutCase{"stretch_shifted", {0, 0}, {1, 1}, {0, 0}, {10, 20}, {-100, -200}, {10, 20}, {990, 1740}},
        LayoutCase{"top_bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -50}, {0, 150}, {0, 1720}, {1080, 1870}},
        LayoutCase{"half_width_band", {.25f, .5f}, {.75f, .5f}, {.5f, 0}, {10, 0}, {20, 80}, {270, 960}, {830, 1040}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The panel's top-right corner starts at (540 + 200, 960 + 100). Growing it to 600 x 300 moves
// that corner to (840, 1110), taking the pinned child along, while the stretched child stays 20
// smaller than the panel.
TEST_F(UiTest, ChildrenFollowTheirParentsSizeByTheirAnchors) {
  RectTransform* panel = Box("panel", canvas, {0, 0}, {400, 200});
  RectTransform* corner = MakeRect("corner", &panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
  RectTransform* fill = MakeRect("fill", &panel->gameObject(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20});
  ui->Layout(scene);
  ExpectNear(glm::vec2(corner->GetWorldCorners()[2]), {740, 1060}, "corner before");
  panel->SetSizeDelta({600, 300});  // seen at once, no layout pass needed
  ExpectNear(glm::vec2(corner->GetWorldCorners()[2]), {840, 1110}, "corner after");
  ExpectNear(fill->size(), {580, 280}, "stretched child");
  ExpectNear(corner->anchoredPosition(), {0, 0}, "anchored position kept");
}

TEST_F(UiTest, MovingTheTransformItselfMovesTheAnchoredPosition) {
  RectTransform* panel = Box("panel", canvas, {0, 0}, {400, 200});
  RectTransform* icon = MakeRect("icon", &panel->gameObject(), {0, 0}, {0, 0}, {.5f, .5f}, {50, 50}, {20, 20});
  ui->Layout(scene);
  // A flying icon tweened in world space (screen pixels) is where it was sent.
  icon->transform().SetPosition({400, 900, 0});
  // The icon is anchored to the panel's bottom-left corner, at (340, 860), so its anchored
  // position is the distance from there.
  ExpectNear(icon->anchoredPosition(), {400 - 340, 900 - 860}, "anchored from world");
  // A later resize of the parent keeps the new anchored position.
  panel->SetSizeDelta({200, 200});
  // The narrower panel has its left edge at 440, so the icon shifts 100 to the right on screen
  // while its own numbers stay the same.
  ExpectNear(icon->anchoredPosition(), {60, 40}, "after resize");
  ExpectNear(glm::vec2(icon->transform().position()), {440 + 60, 860 + 40}, "moved with its anchor");
}

TEST_F(UiTest, ReparentingKeepsTheWorldPlaceOrTheAnchoredPlace) {
  // Two full-height strips, 300 wide, along the sides of the screen. Their centres are at x = 150
  // and x = 930.
  RectTransform* left = MakeRect("left", canvas, {0, 0}, {0, 1}, {0, .5f}, {0, 0}, {300, 0});
  RectTransform* right = MakeRect("right", canvas, {1, 0}, {1, 1}, {1, .5f}, {0, 0}, {300, 0});
  RectTransform* a = Box("a", &left->gameObject(), {0, 0}, {50, 50});
  RectTransform* b = Box("b", &left->gameObject(), {0, 0}, {50, 50});
  ui->Layout(scene);
  ExpectNear(glm::vec2(a->transform().position()), {150, 960}, "a in left");

  // With true the place on screen is kept, so the offset from the new parent's centre has to
  // absorb the difference: 150 - 930 = -780.
  a->transform().SetParent(&right->transform(), true);
  ui->Layout(scene);
  ExpectNear(glm::vec2(a->transform().position()), {150, 960}, "world position kept");
  ExpectNear(a->anchoredPosition(), {-780, 0}, "anchored position taken from it");

  // With false the numbers are kept and the place changes: an offset of zero now means the centre
  // of the right strip.
  b->transform().SetParent(&right->transform(), false);
  ui->Layout(scene);
  ExpectNear(glm::vec2(b->transform().position()), {930, 960}, "placed by its anchors in the new parent");
  ExpectNear(b->anchoredPosition(), {0, 0}, "anchored position kept");
}

// Offsets are measured from the anchor corners, here those of the screen, so a negative maximum
// moves inwards: 1080 - 30 = 1050 and 1920 - 40 = 1880.
TEST_F(UiTest, OffsetsInsetsAndSizesFollowTheAnchors) {
  RectTransform* r = MakeRect("r", canvas, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  r->SetOffsetMin({10, 20});
  r->SetOffsetMax({-30, -40});
  ExpectNear(glm::vec2(r->GetWorldCorners()[0]), {10, 20}, "offset min");
  ExpectNear(glm::vec2(r->GetWorldCorners()[2]), {1050, 1880}, "offset max");
  ExpectNear(r->offsetMin(), {10, 20}, "read back min");
  ExpectNear(r->offsetMax(), {-30, -40}, "read back max");

  // The anchors are still stretched over 1080, so the size delta has to make up the difference for
  // the width to come out at 500.
  r->SetSizeWithCurrentAnchors(Axis::Horizontal, 500);
  EXPECT_NEAR(r->size().x, 500, 1e-3f);

  RectTransform* pinned = Box("pinned", canvas, {0, 0}, {10, 10});
  // Each call settles one axis and must leave the other alone, since the check comes after both.
  // An inset of 100 from the top puts the upper edge at 1920 - 100 = 1820.
  pinned->SetInsetAndSizeFromParentEdge(Edge::Top, 100, 80);
  pinned->SetInsetAndSizeFromParentEdge(Edge::Left, 20, 60);
  ExpectNear(glm::vec2(pinned->GetWorldCorners()[1]), {20, 1820}, "top-left at the insets");
  ExpectNear(pinned->size(), {60, 80}, "pinned size");

  r->SetSize({300, 200});
  ExpectNear(r->size(), {300, 200}, "SetSize");
}

// Unrotated, the rectangle spans x from 440 to 640 and y from 950 to 970. Turned by 90 degrees it
// spans 530 to 550 and 860 to 1060, so the two probe points swap their answers.
TEST_F(UiTest, HitTestsFollowRotationAndScale) {
  RectTransform* r = Box("r", canvas, {0, 0}, {200, 20});
  ui->Layout(scene);
  EXPECT_TRUE(r->ContainsScreenPoint({630, 960}));
  EXPECT_TRUE(r->ContainsScreenPoint({640, 970}));  // on the edge counts
  EXPECT_FALSE(r->ContainsScreenPoint({540, 1030}));
  r->transform().SetLocalEulerAngles({0, 0, 90});  // now tall and thin
  EXPECT_FALSE(r->ContainsScreenPoint({630, 960}));
  EXPECT_TRUE(r->ContainsScreenPoint({540, 1030}));
  // The point is 70 above the pivot on screen. Undoing the quarter turn puts it 70 along the
  // rectangle's own x axis.
  glm::vec2 local;
  ASSERT_TRUE(r->ScreenPointToLocal({540, 1030}, local));
  ExpectNear(local, {70, 0}, "local point of a rotated rectangle");
  // A zero scale can't be inverted, so no local point exists, not even for the centre. The
  // conversion has to report failure instead of dividing by zero.
  r->transform().SetLocalScale({0, 0, 1});  // an element scaled to nothing takes no touches
  EXPECT_FALSE(r->ContainsScreenPoint({540, 960}));
  EXPECT_FALSE(r->ScreenPointToLocal({540, 960}, local));
}

}  // namespace
}  // namespace engine::ui::test
