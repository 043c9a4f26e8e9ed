// The HUD bar of the three-level cycle: marks filled as the levels begin, the worm circle climbing
// with the worm, the empty-and-refill after the special level, and a fresh bar for every run.
#include "level/LevelFixture.h"
#include "level/SpecialLevelProgressBar.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/SpecialLevelProgressBarBuilder.h"

namespace quimbly::test {
namespace {

using engine::ui::RectTransform;

// Fixture for the progress bar in a world that is built but not launched, so the tests play the
// level's part themselves: they start a level, report units or move the circle, and stop it.
// Positions, art and scales are read from the bar's own UI objects.
class ProgressBarTest : public LevelTest {
 protected:
  // The bar comes out of BuildWorld without its pictures; the builder then creates them under the
  // hud object and connects them to the bar. The hud must therefore exist, with its RectTransform,
  // before the last call, and the bar is checked before it is dereferenced.
  void SetUp() override {
    hud = scene.CreateGameObject("Hud");
    hud->AddComponent<RectTransform>();
    BuildWorld(DefaultCatalogue());
    ASSERT_NE(world.progressBar, nullptr);
    bar = world.progressBar;
    BuildSpecialLevelProgressBar(scene, *hud, *bar);
  }
  static float Y(const engine::Handle<engine::ui::Image>& mark) {
    return RectTransform::Of(mark->gameObject())->anchoredPosition().y;
  }
  float CircleY() const { return bar->wormCircle->anchoredPosition().y; }
  // A mark without a sprite gives an empty string, so a missing picture fails the comparison
  // instead of crashing the test.
  static std::string Art(const engine::Handle<engine::ui::Image>& mark) {
    return mark->sprite() ? mark->sprite()->assetPath() : "";
  }
  static float Scale(const engine::Handle<engine::ui::Image>& mark) { return mark->transform().localScale().x; }

  engine::GameObject* hud = nullptr;
  SpecialLevelProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, TheCircleClimbsItsSegmentByOneLevelLengthPerUnit) {
  for (int modules : {1, 4}) {
    SCOPED_TRACE(std::to_string(modules) + " modules");
    // Needed for the second pass: the first one has finished a level, so without the reset the
    // next start would fill the second mark and the circle would begin there.
    bar->HardResetProgressBar();
    const int units = LevelModule::LevelModuleLength * modules;
    bar->StartMonitoringNewLevel(units);
    EXPECT_FLOAT_EQ(CircleY(), Y(bar->firstLevelImage));
    bar->UnitPassed();
    // The gap between the marks is fixed, so a level of four modules divides it into four times as
    // many units and the circle climbs a quarter as far per unit.
    const float step = (Y(bar->secondLevelImage) - Y(bar->firstLevelImage)) / static_cast<float>(units);
    EXPECT_NEAR(CircleY() - Y(bar->firstLevelImage), step, 1e-3f);
    // The argument is the share of the segment covered, not an addition: after one unit already
    // passed, 1.0 still lands exactly on the second mark.
    bar->MoveWormCircle(1.0f);
    EXPECT_FLOAT_EQ(CircleY(), Y(bar->secondLevelImage));
    bar->StopMonitoringThisLevel();
  }
}

TEST_F(ProgressBarTest, ACycleFillsTheMarksThenEmptiesAndRefillsASecondAfterTheSpecialLevel) {
  bar->HardResetProgressBar();
  StepSeconds(2.0f);
  EXPECT_EQ(Art(bar->specialLevelImage), "art/ui/bar_egg.svg");
  // Three starts and stops make one full cycle; moving the circle straight to the end replaces the
  // 100 units of each level.
  for (int level = 0; level < 3; ++level) {
    bar->StartMonitoringNewLevel(100);
    bar->MoveWormCircle(1.0f);
    bar->StopMonitoringThisLevel();
  }
  EXPECT_TRUE(bar->SpecialLevelStarted());
  EXPECT_EQ(Art(bar->firstLevelImage), "art/ui/bar_mark_done.svg");
  EXPECT_EQ(Art(bar->secondLevelImage), "art/ui/bar_mark_done.svg");
  EXPECT_EQ(Art(bar->specialLevelImage), "art/ui/bar_egg_done.svg");
  EXPECT_FLOAT_EQ(CircleY(), bar->specialLevelEndImageRectTransform->anchoredPosition().y);
  StepSeconds(0.9f);
  EXPECT_TRUE(bar->SpecialLevelStarted()) << "the full bar stays up for a second";
  int refilled = 0;
  // Added while the full bar is still standing, before the refill can finish, so the count covers
  // the whole animation.
  bar->onRefilled.AddListener([&] { ++refilled; });
  // This is 1.7 s after the last level ended, in the middle of the emptying: the special mark and
  // the third line are gone while the first mark still has its full size.
  StepSeconds(0.8f);
  EXPECT_LT(Scale(bar->specialLevelImage), 0.1f) << "emptying from the end down";
  EXPECT_FLOAT_EQ(bar->thirdLine->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(Scale(bar->firstLevelImage), 1.0f);
  StepSeconds(2.0f);
  // At 3.7 s the refill is over. It must have been announced exactly once, with empty marks, full
  // lines and the circle back at the first mark.
  EXPECT_EQ(refilled, 1);
  EXPECT_FALSE(bar->FirstLevelStarted());
  EXPECT_EQ(Art(bar->firstLevelImage), "art/ui/bar_mark.svg");
  EXPECT_EQ(Art(bar->specialLevelImage), "art/ui/bar_egg.svg");
  EXPECT_FLOAT_EQ(Scale(bar->firstLevelImage), 1.0f);
  EXPECT_FLOAT_EQ(Scale(bar->specialLevelImage), 1.0f);
  EXPECT_FLOAT_EQ(bar->thirdLine->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(CircleY(), Y(bar->firstLevelImage));
}

TEST_F(ProgressBarTest, ANewRunStartsWithAnEmptyBarWhereverTheLastOneStopped) {
  bar->StartMonitoringNewLevel(100);
  bar->StopMonitoringThisLevel();
  bar->StartMonitoringNewLevel(100);
  // Thirty of 100 units leave the second level unfinished, so the reset has a partly climbed
  // circle and a unit count to clear as well as the marks.
  for (int i = 0; i < 30; ++i) bar->UnitPassed();
  ASSERT_TRUE(bar->SecondLevelStarted());
  manager->ResetGame(false);
  Step();
  EXPECT_FALSE(bar->FirstLevelStarted());
  EXPECT_FALSE(bar->SecondLevelStarted());
  EXPECT_EQ(bar->PassedUnits(), 0.0f);
  EXPECT_EQ(Art(bar->secondLevelImage), "art/ui/bar_mark.svg");
  EXPECT_FLOAT_EQ(CircleY(), Y(bar->firstLevelImage));
  manager->RestartGame();
  StepSeconds(1.5f);
  // A level flag left over from the old run would make this start count as a later level and fill
  // the wrong mark.
  bar->StartMonitoringNewLevel(100);
  EXPECT_TRUE(bar->FirstLevelStarted());
  EXPECT_FALSE(bar->SecondLevelStarted()) << "the new run counts from its first level";
}

TEST_F(ProgressBarTest, TheBarFadesOutAtTheLevelEndAndBackIn) {
  engine::ui::CanvasGroup* group = bar->localCanvasGroup.Get();
  ASSERT_NE(group, nullptr);
  // Shown first to begin from a known alpha of 1, whatever the bar's state after the build.
  bar->Unhide();
  StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  bar->Hide();
  StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  bar->Unhide();
  StepSeconds(0.5f);
  // Half a second into the fade the alpha must lie between the two ends, which shows a gradual
  // change; a bar that switched at once would already be at 1.
  EXPECT_GT(group->alpha, 0.2f);
  EXPECT_LT(group->alpha, 1.0f);
}

}  // namespace
}  // namespace quimbly::test
