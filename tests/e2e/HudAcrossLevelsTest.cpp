// The HUD through a whole level: the level end hides the pause button and parks the gem and chest
// counters; the next level, a restart and a new run from the menu must each bring them back, and
// the back key must pause again.
#include "e2e/MainSceneRun.h"

#include "platform/ui/RectTransform.h"
#include "screens/GameScreen.h"
#include "worm/WormMovement.h"

namespace quimbly::test {
namespace {

class HudAcrossLevelsTest : public MainSceneRun {
 protected:
  // Digs (immortal, straight ahead) through the current level until the next one is under way.
  void PlayThroughLevelEnd() {
    const int level = manager->CurrentLevel();
    bool leftGame = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      if (state() == GameState::Game) {
        if (leftGame && manager->CurrentLevel() > level) break;
        if (!worm()->IsImmortal()) worm()->MakeWormImmortal(60.0f);
        HoldAhead();
      } else {
        leftGame = true;
        Release();
        LeaveLevelEndScreens();
      }
      Step();
    }
    Release();
    ASSERT_GT(manager->CurrentLevel(), level);
    ASSERT_EQ(state(), GameState::Game);
  }

  void ExpectElementsShownAndPauseWorks(const char* when) {
    GameScreen* hud = GameScreen::Instance();
    StepSeconds(GameScreen::PAUSE_INTERACTABLE_DELAY + 0.5f);  // slides done, pause usable
    EXPECT_FALSE(hud->ElementsHidden()) << when;
    EXPECT_TRUE(hud->PauseButtonVisible()) << when;
    EXPECT_TRUE(hud->pause->activeSelf()) << when;
    EXPECT_FLOAT_EQ(hud->gemsRectTransform->anchoredPosition().x, gemsX) << when << ": gems counter parked";
    EXPECT_FLOAT_EQ(hud->chestsRectTransform->anchoredPosition().x, chestsX) << when << ": chests counter parked";
    input->InjectBack();
    Step();
    Step();
    EXPECT_EQ(state(), GameState::Paused) << when << ": the back key pauses";
    manager->SetGameState(GameState::Game);
    Step();
  }

  float gemsX = 0.0f, chestsX = 0.0f;
};

TEST_F(HudAcrossLevelsTest, PauseAndCountersComeBackAfterLevelEndRestartAndNewRun) {
  ASSERT_EQ(built.error, "");
  StartRun();
  GameScreen* hud = GameScreen::Instance();
  ASSERT_NE(hud, nullptr);
  gemsX = hud->gemsRectTransform->anchoredPosition().x;
  chestsX = hud->chestsRectTransform->anchoredPosition().x;

  PlayThroughLevelEnd();
  ExpectElementsShownAndPauseWorks("next level");

  // A second level end, then a restart straight from the safe spot's screens.
  const int level = manager->CurrentLevel();
  for (int frame = 0; frame < 60 * 40 && !hud->ElementsHidden(); ++frame) {
    if (!worm()->IsImmortal()) worm()->MakeWormImmortal(60.0f);
    HoldAhead();
    Step();
  }
  Release();
  ASSERT_TRUE(hud->ElementsHidden()) << "level " << level << " did not end";
  manager->ResetGame(false);
  manager->RestartGame();
  ASSERT_TRUE(StepUntil([&] { return state() == GameState::Game && worm()->GetWormMovement()->IsAppeared(); }, 400));
  ExpectElementsShownAndPauseWorks("restart");

  // Hidden again, then out to the menu and a new run.
  hud->HideElements();
  manager->ExitGame();
  StepSeconds(0.5f);
  ASSERT_EQ(state(), GameState::PreGame);
  input->InjectTap(0, PlayButtonPoint(scene));
  ASSERT_TRUE(StepUntil([&] { return state() == GameState::Game && worm()->GetWormMovement()->IsAppeared(); }, 400));
  ExpectElementsShownAndPauseWorks("new run");
}

}  // namespace
}  // namespace quimbly::test
