// The main scene on a phone with a notch and a gesture bar: the safe-area offsets are computed
// before the screens start, and the elements that stand on a screen edge outside the safe-area
// panels move clear of the cut-outs by them, in their canvas's units (the picture here is a
// quarter of the reference canvas).
#include "e2e/MainSceneRun.h"
#include "layout/SafeAreaHelper.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "screens/WifeAnimationController.h"

namespace quimbly::test {
namespace {

constexpr float NOTCH = 25.0f, GESTURE_BAR = 15.0f;  // pixels of the 270 x 480 picture

struct CutOutsSetter {
  CutOutsSetter() { engine::Screen::SetSafeAreaOverride({0.0f, GESTURE_BAR, 270.0f, 480.0f - GESTURE_BAR - NOTCH}); }
  ~CutOutsSetter() {
    engine::Screen::SetSafeAreaOverride({});
    SafeAreaHelper::Compute();
  }
};

class SafeAreaPlacementTest : public CutOutsSetter, public MainSceneRun {
 protected:
  SafeAreaPlacementTest() : MainSceneRun(true) {}
};

TEST_F(SafeAreaPlacementTest, ThePartnerStandsAboveTheGestureBar) {
  ASSERT_TRUE(built) << built.error;
  EXPECT_EQ(SafeAreaHelper::safeAreaTopOffset, glm::vec2(0.0f, NOTCH));
  EXPECT_EQ(SafeAreaHelper::safeAreaBottomOffset, glm::vec2(0.0f, GESTURE_BAR));

  auto* wife = scene.FindObjectOfType<WifeAnimationController>(true);
  ASSERT_NE(wife, nullptr);
  engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*wife->wifeObject);
  ASSERT_NE(rect, nullptr);
  const float designed = rect->anchoredPosition().y;
  Step();
  wife->ActivateWife();
  Step();
  const float canvasScale = 270.0f / 1080.0f;
  EXPECT_NEAR(rect->anchoredPosition().y, designed + GESTURE_BAR / canvasScale, 0.01f);
  // Once: she comes and goes at every skin reveal without climbing further.
  wife->DeactivateWife();
  StepSeconds(0.5f);
  wife->ActivateWife();
  Step();
  EXPECT_NEAR(rect->anchoredPosition().y, designed + GESTURE_BAR / canvasScale, 0.01f);
}

}  // namespace
}  // namespace quimbly::test
