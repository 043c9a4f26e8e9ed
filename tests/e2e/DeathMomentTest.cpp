// A death is a moment of its own: the game-over panel stays clear until the worm has turned grey
// and the player has had a look at it, then fades in, and its choices come after that.
#include "e2e/MainSceneRun.h"

#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/GameOverScreen.h"
#include "worm/WormMeshGenerator.h"

namespace quimbly::test {
namespace {

using DeathMomentTest = MainSceneRun;

TEST_F(DeathMomentTest, TheDeadWormIsSeenBeforeThePanelCoversIt) {
  ASSERT_EQ(built.error, "");
  StartRun();
  StepSeconds(0.5f);
  engine::SkinnedMeshRenderer* body = worm()->GetWormMeshGenerator()->GetSkinnedMeshRenderer();
  ASSERT_NE(body, nullptr);
  worm()->Die(false);
  Step();
  ASSERT_EQ(state(), GameState::PostGame);
  GameOverScreen* gameOver = GameOverScreen::Instance();
  auto* group = gameOver->gameObject().GetComponent<engine::ui::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  auto anyChoice = [&] {
    for (auto* b : {gameOver->reviveAdsButton.Get(), gameOver->reviveGemsButton.Get(), gameOver->nextButton.Get(),
                    gameOver->restartButton.Get()})
      if (b && b->gameObject().activeInHierarchy()) return true;
    return false;
  };
  float covered = -1.0f;
  for (int frame = 1; frame < 200 && covered < 0.0f; ++frame) {
    if (group->alpha > 0.05f) {
      covered = static_cast<float>(frame) * FRAME;
      EXPECT_NEAR(body->material()->color.r, 0.5f, 0.02f) << "the death look is done before the panel comes";
    } else {
      EXPECT_FALSE(anyChoice()) << "choices before the panel, at " << static_cast<float>(frame) * FRAME << " s";
    }
    Step();
  }
  EXPECT_GE(covered, WormMeshGenerator::DEATH_FADE + 0.3f) << "the panel covered the worm after " << covered << " s";
  EXPECT_GE(covered, GameOverScreen::DEATH_MOMENT);
  EXPECT_LE(covered, 1.5f) << "and the player is not kept waiting";
  StepSeconds(0.6f);
  EXPECT_TRUE(anyChoice()) << "the choices follow the panel";
}

}  // namespace
}  // namespace quimbly::test
