/*
 * Checks how four screen insets are parsed from text, turned into a rectangle and applied to the
 * screen. The order is left, top, right, bottom, and the rectangle's y counts from the bottom.
 */
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/ui/SafeAreaSetting.h"

namespace engine::ui {
namespace {

TEST(SafeAreaTest, InsetsBecomeTheSafeAreaOfTheScreen) {
  SafeAreaInsets insets;
  ASSERT_TRUE(ParseSafeAreaInsets("0,80,0,40", insets));
  const RectF r = SafeAreaRect(insets, {1080, 2340});
  EXPECT_EQ(r.x, 0.0f);
  EXPECT_EQ(r.y, 40.0f);
  EXPECT_EQ(r.w, 1080.0f);
  // Top 80 and bottom 40 together take 120, leaving 2220.
  EXPECT_EQ(r.h, 2340.0f - 120.0f);
  // Insets wider than the screen leave an empty area, never a negative one.
  const RectF none = SafeAreaRect({700, 0, 700, 0}, {1080, 1920});
  EXPECT_EQ(none.w, 0.0f);

  Screen::SetFallbackSize({1080, 2340});
  ApplySafeAreaInsets(insets);
  EXPECT_EQ(Screen::safeArea().y, 40.0f);
  EXPECT_EQ(Screen::safeArea().h, 2220.0f);
  // Screen keeps static state, so the override and the size would otherwise carry over into later
  // tests.
  Screen::SetSafeAreaOverride(RectF{});
  Screen::SetFallbackSize({1080, 1920});
}

TEST(SafeAreaTest, MalformedInsetsAreRefusedWithAMessage) {
  SafeAreaInsets insets{1, 2, 3, 4};
  std::string error;
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,-2,3,4", "1;2;3;4"}) {
    EXPECT_FALSE(ParseSafeAreaInsets(bad, insets, &error)) << bad;
    EXPECT_NE(error.find("left,top,right,bottom"), std::string::npos);
  }
  EXPECT_EQ(insets.left, 1.0f);  // untouched
  // Spaces around the numbers are accepted.
  EXPECT_TRUE(ParseSafeAreaInsets(" 10, 0 ,0,5", insets));
  EXPECT_EQ(insets.left, 10.0f);
  EXPECT_EQ(insets.bottom, 5.0f);
}

}  // namespace
}  // namespace engine::ui
