// The menu stack follows a vertical drag and glides to the screen the release chooses: past
// 7.5 % of the screen height it dives on, between the 2 % dead zone and that it glides back,
// the wrong way at either end of the stack nothing moves. The title, the rock and the deep soil
// move with it, a screen of world height per step.
#include <cmath>

#include "cosmetics/MenuSceneFixture.h"
#include "platform/render/Camera.h"

namespace quimbly::test {
namespace {

class CameraDivesTest : public MenuSceneFixture {
 protected:
  float StackStep() const { return diving->StackStep(); }
  float LogoY() const { return GameManager::Instance()->wormWholeTitle->transform().position().y; }
  float BackgroundY() { return scene.Find("MainBackground")->transform().localPosition().y; }
  // Brings the stack to `screen` by drags and waits for the glide.
  void GoTo(Active screen) {
    if (screen == Active::StartScreen) return;
    Drag(0.2f);
    ASSERT_TRUE(GlideEnded());
    if (screen == Active::EggBoxes) {
      Drag(0.2f);
      ASSERT_TRUE(GlideEnded());
    }
    ASSERT_EQ(diving->CurrentActiveScreen(), screen);
  }
};

TEST_F(CameraDivesTest, AReleaseDivesOnGlidesBackOrDoesNothing) {
  struct Case {
    const char* name;
    Active from;
    float share;  // of the screen height, up positive
    Active to;
    bool movedDuringDrag;
  };
  const Case cases[] = {
      {"start, up past 7.5 %", Active::StartScreen, 0.10f, Active::Wardrobe, true},
      {"start, up between the dead zone and 7.5 %", Active::StartScreen, 0.05f, Active::StartScreen, true},
      {"start, inside the dead zone", Active::StartScreen, 0.015f, Active::StartScreen, false},
      {"start, down past 7.5 %: the wrong way", Active::StartScreen, -0.10f, Active::StartScreen, false},
      {"start, down a little: the wrong way", Active::StartScreen, -0.05f, Active::StartScreen, false},
      {"wardrobe, up past 7.5 %", Active::Wardrobe, 0.10f, Active::EggBoxes, true},
      {"wardrobe, down past 7.5 %", Active::Wardrobe, -0.10f, Active::StartScreen, true},
      {"wardrobe, down a little", Active::Wardrobe, -0.05f, Active::Wardrobe, true},
      {"eggs, down past 7.5 %", Active::EggBoxes, -0.10f, Active::Wardrobe, true},
      {"eggs, up past 7.5 %: the wrong way", Active::EggBoxes, 0.10f, Active::EggBoxes, false},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From the top each time: back to the start screen first.
    diving->ReturnToStartScreen();
    ASSERT_TRUE(GlideEnded());
    GoTo(c.from);
    const int step = static_cast<int>(c.from);
    const float restingY = static_cast<float>(step) * StackStep();
    ASSERT_NEAR(ScreenY("StartScreen"), restingY, 0.5f);

    Drag(c.share, 6, false);
    const float heldY = ScreenY("StartScreen");
    if (c.movedDuringDrag) {
      // Under the finger, less the dead zone.
      const float expected = restingY + (c.share - std::copysign(0.02f, c.share)) * StackStep();
      EXPECT_NEAR(heldY, expected, 2.0f);
    } else {
      EXPECT_NEAR(heldY, restingY, 0.01f) << "nothing moves";
    }
    input->InjectTouch(0, engine::TouchPhase::Ended, {width * 0.5f, height * (0.5f + c.share)});
    Step();
    EXPECT_EQ(diving->CurrentActiveScreen(), c.to);
    ASSERT_TRUE(GlideEnded());
    const float target = static_cast<float>(static_cast<int>(c.to)) * StackStep();
    EXPECT_NEAR(ScreenY("StartScreen"), target, 0.01f) << "snapped at the end of the glide";
    EXPECT_FALSE(diving->ScreensScrollBlocked());
  }
}

TEST_F(CameraDivesTest, TheGlideMovesTheWholeStackAScreenAStep) {
  Build();
  const float o = engine::Camera::main()->orthographicSize;
  const float logo = LogoY();
  ASSERT_NEAR(BackgroundY(), 0.0f, 1e-4f);
  diving->DiveToTheEggs();
  EXPECT_EQ(diving->CurrentActiveScreen(), Active::EggBoxes) << "as soon as the dive starts";
  EXPECT_TRUE(diving->ScreensScrollBlocked()) << "no drag during a glide";
  Step(3);
  // Half-way the objects are between their places, all at the same share of the way.
  const float share = ScreenY("StartScreen") / (2.0f * StackStep());
  EXPECT_GT(share, 0.05f);
  EXPECT_LT(share, 0.95f);
  EXPECT_NEAR(BackgroundY() / (4.0f * o), share, 0.02f);
  Shot("dive_half_way.png");
  ASSERT_TRUE(GlideEnded());
  EXPECT_NEAR(ScreenY("StartScreen"), 2.0f * StackStep(), 1e-3f);
  EXPECT_NEAR(ScreenY("EggsScreen"), 0.0f, 1e-3f);
  EXPECT_NEAR(BackgroundY(), 4.0f * o, 1e-4f);
  EXPECT_NEAR(LogoY(), logo + 4.0f * o, 1e-4f);

  // The back key leads straight up to the start screen.
  Back();
  EXPECT_EQ(diving->CurrentActiveScreen(), Active::StartScreen);
  ASSERT_TRUE(GlideEnded());
  EXPECT_NEAR(ScreenY("StartScreen"), 0.0f, 1e-3f);
  EXPECT_NEAR(LogoY(), logo, 1e-4f);
}

TEST_F(CameraDivesTest, NoDragWhileBlockedOrWhileTheWardrobeSwipesSideways) {
  struct Case {
    const char* name;
    std::function<void(CameraDivingTransitionController&)> block, unblock;
  };
  const Case cases[] = {
      {"a popup holds the lock", [](CameraDivingTransitionController& d) { d.BlockScreensScroll(); },
       [](CameraDivingTransitionController& d) { d.UnblockScreensScroll(); }},
      {"the wardrobe's pages are dragged sideways",
       [](CameraDivingTransitionController& d) { d.wardrobe.horizontalSwipe = [] { return true; }; },
       [](CameraDivingTransitionController& d) { d.wardrobe.horizontalSwipe = nullptr; }},
      {"outside the start state",
       [](CameraDivingTransitionController&) { GameManager::Instance()->SetGameState(GameState::Shop); },
       [](CameraDivingTransitionController&) { GameManager::Instance()->SetGameState(GameState::PreGame); }},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.block(*diving);
    Drag(0.2f);
    EXPECT_EQ(diving->CurrentActiveScreen(), Active::StartScreen);
    EXPECT_FALSE(diving->Gliding());
    EXPECT_NEAR(ScreenY("StartScreen"), 0.0f, 1e-3f);
    c.unblock(*diving);
    Step(2);
  }
  // Free again: the same drag dives.
  Drag(0.2f);
  EXPECT_EQ(diving->CurrentActiveScreen(), Active::Wardrobe);
}

// A drag that went the right way and then back past its start leaves nothing off its place.
TEST_F(CameraDivesTest, AFingerThatTurnsBackPastTheStartLeavesTheStackInPlace) {
  Build();
  const glm::vec2 start{width * 0.5f, height * 0.5f};
  input->InjectTouch(0, engine::TouchPhase::Began, start);
  Step();
  input->InjectTouch(0, engine::TouchPhase::Moved, start + glm::vec2(0.0f, 0.06f * height));
  Step();
  EXPECT_GT(ScreenY("StartScreen"), 1.0f) << "it followed the finger";
  input->InjectTouch(0, engine::TouchPhase::Moved, start - glm::vec2(0.0f, 0.2f * height));
  Step();
  input->InjectTouch(0, engine::TouchPhase::Ended, start - glm::vec2(0.0f, 0.2f * height));
  Step();
  ASSERT_TRUE(GlideEnded());
  EXPECT_EQ(diving->CurrentActiveScreen(), Active::StartScreen);
  EXPECT_NEAR(ScreenY("StartScreen"), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace quimbly::test
