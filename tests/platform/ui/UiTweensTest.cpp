/*
 * Runs tweens on interface components by ticking the fixture's scene at 50 frames a second, then
 * checks the values they reach. The tweens are driven by the TweenSystem, so nothing moves until
 * Step is called.
 */
#include "UiFixture.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTweens.h"

namespace engine::ui::test {
namespace {

class UiTweenTest : public UiTest {
 protected:
  // The tween functions are given no manager, so this scene's manager has to be the current one
  // before a test starts a tween.
  UiTweenTest() { scene.AddSystem<TweenSystem>()->manager().MakeCurrent(); }
};

TEST_F(UiTweenTest, InterfaceValuesTweenToTheirEnds) {
  RectTransform* rt = Box("panel", canvas, {0, 0}, {100, 100});
  Image* image = rt->gameObject().AddComponent<Image>();
  CanvasGroup* group = rt->gameObject().AddComponent<CanvasGroup>();
  TweenAnchorPos(*rt, {200, -100}, 0.5f);
  TweenSizeDelta(*rt, {300, 50}, 0.5f);
  TweenFillAmount(*image, 0.25f, 0.5f);
  TweenColor(*image, {1, 0, 0, 1}, 0.5f);
  TweenFade(*group, 0.0f, 0.5f);
  Step(10);  // 0.2 s: on the way
  EXPECT_GT(rt->anchoredPosition().x, 0.0f);
  EXPECT_LT(rt->anchoredPosition().x, 200.0f);
  // Thirty frames make 0.6 s, past the end of the 0.5 s tweens.
  Step(20);
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(200, -100));
  EXPECT_EQ(rt->sizeDelta(), glm::vec2(300, 50));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(UiTweenTest, AxisMovesRunTogetherAndDieWithTheirObject) {
  RectTransform* rt = Box("panel", canvas, {0, 0}, {100, 100});
  Image* image = rt->gameObject().AddComponent<Image>();
  // Both tweens work on the same position, so neither may write back the other's axis. The x move
  // ends at 0.2 s and has to hold while y goes on.
  TweenAnchorPosX(*rt, 100, 0.2f);
  TweenAnchorPosY(*rt, -50, 0.4f);
  Step(25);
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(100, -50));

  TweenFade(*image, 0.0f, 1.0f);
  EXPECT_TRUE(IsTweening(image));
  EXPECT_EQ(KillTweens(image), 1);
  TweenFade(*image, 0.0f, 1.0f);
  scene.Destroy(&rt->gameObject());
  // Sixty frames are 1.2 s, longer than the destroyed image's tween would have run.
  Step(60);  // the tween went with the image, without touching it
}

TEST_F(UiTweenTest, ASliderTweenNotifiesAsItGoes) {
  RectTransform* rt = Box("bar", canvas, {0, 0}, {400, 40});
  Slider* slider = rt->gameObject().AddComponent<Slider>();
  int notices = 0;
  slider->onValueChanged.AddListener([&](float) { ++notices; });
  TweenValue(*slider, 1.0f, 1.0f);
  Step(60);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  // One second has 50 frames, so more than ten notices rule out a single call at the end.
  EXPECT_GT(notices, 10);
}

}  // namespace
}  // namespace engine::ui::test
