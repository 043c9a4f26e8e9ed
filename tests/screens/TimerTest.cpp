// The countdown label: "00:" and the whole seconds left (rounded up), its action once at zero,
// hidden time, and a stopped timer.
#include <gtest/gtest.h>

#include "layout/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace quimbly::test {
namespace {

// Runs a countdown on a label in a bare scene, with time moved only by explicit ticks. SetUpTimer
// writes the label at once; each tick then lowers the time left until the action runs at zero.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    scene.MakeActive();
    engine::GameObject* object = scene.CreateGameObject("Timer");
    object->AddComponent<engine::ui::RectTransform>();
    label = object->AddComponent<engine::ui::TextLabel>();
    timer = object->AddComponent<Timer>();
  }
  // Each frame lasts the full given time, so Step(0.25f, 4) passes one second, not a quarter.
  void Step(float seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(seconds);
  }

  engine::Scene scene;
  engine::ui::TextLabel* label = nullptr;
  Timer* timer = nullptr;
};

TEST_F(TimerTest, CountsDownInWholeSecondsAndRunsItsActionOnce) {
  int runs = 0;
  timer->SetUpTimer(5.0f, [&] { ++runs; }, true);
  EXPECT_EQ(label->text(), "00:05");
  Step(0.02f);
  EXPECT_EQ(label->text(), "00:05");  // 4.98 s left: still the fifth second
  // 51 frames of 0.02 s make 1.02 s, and 3.98 s rounds up to 4.
  Step(0.02f, 50);
  EXPECT_EQ(label->text(), "00:04");  // 3.98 s left
  Step(0.25f, 15);  // 0.23 s left
  EXPECT_EQ(label->text(), "00:01");
  EXPECT_EQ(runs, 0);
  // This frame overshoots zero by 0.02 s; the label must stop at 00:00 rather than go negative.
  Step(0.25f);
  EXPECT_EQ(label->text(), "00:00");
  EXPECT_EQ(runs, 1);
  Step(0.25f, 8);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, HiddenTimeShowsNothingButStillRunsTheAction) {
  int runs = 0;
  timer->SetUpTimer(1.0f, [&] { ++runs; }, false);
  EXPECT_EQ(label->text(), "");
  Step(0.25f, 5);
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, StoppedTimerNeverRunsItsActionUntilSetUpAgain) {
  int runs = 0;
  timer->SetUpTimer(0.5f, [&] { ++runs; }, true);
  Step(0.25f);
  timer->StopTimer();
  // One second passes with only 0.25 s left, so a timer still running would have fired.
  Step(0.25f, 4);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(label->text(), "00:01");
  timer->SetUpTimer(0.5f, [&] { ++runs; }, true);
  Step(0.25f, 3);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace quimbly::test
