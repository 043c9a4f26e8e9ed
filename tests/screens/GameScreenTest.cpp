// The HUD and the wallet bar in the screens the main scene builds: counters that follow the
// current worm, the metres, the best run, the pause button and back key, the level-end
// counters, the alert signs and the wallet bar's slide under the safe area.
#include "screens/ScreensFixture.h"

#include "platform/ui/CanvasScaler.h"

namespace quimbly::test {
namespace {

using GS = GameManager::GameState;
using GameScreenTest = ScreensTest;

TEST_F(GameScreenTest, CountersFollowTheWormOfEveryRun) {
  Launch();
  StartRun();
  ASSERT_TRUE(hud->gameObject().activeInHierarchy());
  EXPECT_EQ(Text(hud->gameLeaves), "0");
  Feed(2);
  Feed(3);
  worm()->AddGems(4);
  worm()->AddChest(ScaleChestRarity::Gold);
  EXPECT_EQ(Text(hud->gameLeaves), "5");
  EXPECT_EQ(Text(hud->gameGems), "4");
  EXPECT_EQ(Text(hud->gameChests), "1");
  worm()->ClearChests();
  EXPECT_EQ(Text(hud->gameChests), "0");

  // A restart brings a new worm: the counters start again and follow it, not the old one.
  WormController* old = worm();
  manager->ResetGame(false);
  ASSERT_NE(worm(), old);
  EXPECT_EQ(Text(hud->gameLeaves), "0");
  EXPECT_EQ(Text(hud->gameGems), "0");
  manager->RestartGame();
  Step();
  Feed(1);
  EXPECT_EQ(Text(hud->gameLeaves), "1");
}

TEST_F(GameScreenTest, MetresAndBestRunAreFiveDigitsOrMore) {
  player->SetBestRunHighScore(120);
  Launch();
  StartRun();
  struct Case {
    int score;
    const char* text;
  };
  for (Case c : {Case{0, "M 00000"}, Case{42, "M 00042"}, Case{99999, "M 99999"}, Case{123456, "M 123456"}}) {
    manager->SetScore(c.score);
    EXPECT_EQ(Text(hud->gameScore), c.text);
  }
  EXPECT_EQ(GameScreen::MetersText(7), "M 00007");
  // The score above the best run made it the new best run.
  EXPECT_EQ(Text(hud->bestRunScore), "M 123456");
}

TEST_F(GameScreenTest, BestRunMessageOncePerRunAndNeverWithoutABestRun) {
  Launch();
  StartRun();
  manager->SetScore(5);  // the first run ever: the best run was 0 when it started
  manager->SetScore(6);
  EXPECT_EQ(player->BestRunHighScore(), 6);
  int bestRuns = 0;
  for (const auto& m : messages->ShownMessages()) bestRuns += m == "Best run!";
  EXPECT_EQ(bestRuns, 0);

  worm()->Die(false);
  manager->ResetGame(false);
  manager->RestartGame();
  Step();
  for (int s = 1; s <= 10; ++s) manager->SetScore(s);  // beats 6 at 7, and again at 8, 9, 10
  bestRuns = 0;
  for (const auto& m : messages->ShownMessages()) bestRuns += m == "Best run!";
  EXPECT_EQ(bestRuns, 1);
  EXPECT_TRUE(hud->BestRunWasActivated());
}

TEST_F(GameScreenTest, PauseButtonTakesTapsAfterTwoSecondsAndTheBackKeyOnlyInGame) {
  Launch();
  manager->StartGame();
  Step();
  EXPECT_FALSE(hud->PauseButtonInteractable());
  input->InjectBack();
  Step(2);
  EXPECT_EQ(state(), GS::Game);  // too early: the button does not take taps yet

  StepSeconds(2.1f);
  EXPECT_TRUE(hud->PauseButtonInteractable());
  input->InjectBack();
  Step(2);
  EXPECT_EQ(state(), GS::Paused);
  EXPECT_EQ(CountPlayed("button_click"), 1);

  manager->UnpauseGame();
  manager->SetGameState(GS::SafeSpot);
  Step();
  input->InjectBack();
  Step(2);
  EXPECT_EQ(state(), GS::SafeSpot);  // outside Game the back key does nothing

  manager->SetGameState(GS::Game);
  Step();
  engine::ui::Button* pause = hud->pause->GetComponent<engine::ui::Button>();
  ASSERT_NE(pause, nullptr);
  pause->Press();
  EXPECT_EQ(state(), GS::Paused);
}

TEST_F(GameScreenTest, TutorialHidesThePauseButtonUntilItIsComplete) {
  test::StartAsFreshInstall();
  Launch();
  StepSeconds(1.5f);
  EXPECT_FALSE(hud->PauseButtonVisible());
  EXPECT_FALSE(hud->pause->activeSelf());
  input->InjectBack();
  Step(2);
  EXPECT_EQ(state(), GS::Game);  // no pause in the tutorial, by button or back key
  worm()->TutorialDeath();
  manager->TutorialRestart();
  manager->TutorialRestart();
  Step();
  tutorial->CompleteTutorial();
  EXPECT_TRUE(hud->PauseButtonVisible());
  EXPECT_TRUE(hud->pause->activeSelf());
}

TEST_F(GameScreenTest, LevelEndBringsTheGemAndChestCountersAndTheRunHidesThemAgain) {
  Launch();
  StartRun();
  engine::ui::RectTransform* leaves = hud->leavesRectTransform.Get();
  engine::ui::RectTransform* gems = hud->gemsRectTransform.Get();
  engine::ui::RectTransform* chests = hud->chestsRectTransform.Get();
  const float parkedGems = gems->anchoredPosition().x;
  const float parkedChests = chests->anchoredPosition().x;
  ASSERT_LT(parkedGems, 0.0f) << "parked out of view";

  hud->HideElements();
  EXPECT_FALSE(hud->PauseButtonVisible());
  EXPECT_FALSE(hud->pause->activeSelf());
  StepSeconds(0.9f);
  EXPECT_FLOAT_EQ(gems->anchoredPosition().x, parkedGems);  // waits a second
  StepSeconds(0.7f);
  EXPECT_FLOAT_EQ(gems->anchoredPosition().x, leaves->anchoredPosition().x);
  EXPECT_FLOAT_EQ(chests->anchoredPosition().x, leaves->anchoredPosition().x);
  EXPECT_NE(gems->anchoredPosition().y, leaves->anchoredPosition().y);

  hud->UnhideElements();
  EXPECT_TRUE(hud->pause->activeSelf());
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(gems->anchoredPosition().x, parkedGems);
  EXPECT_FLOAT_EQ(chests->anchoredPosition().x, parkedChests);

  // A restart puts them back at once, even halfway through a slide.
  hud->HideElements();
  StepSeconds(1.2f);
  manager->ResetGame(false);
  EXPECT_FLOAT_EQ(gems->anchoredPosition().x, parkedGems);
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(gems->anchoredPosition().x, parkedGems);
}

TEST_F(GameScreenTest, AlertSignHangsFromTheTopEdgeAboveTheBlade) {
  Launch();
  StartRun();
  const glm::vec3 blade{3.0f, 40.0f, 0.0f};
  engine::GameObject* sign = hud->InstantiateAlertSign(blade);
  ASSERT_NE(sign, nullptr);
  Step();
  auto* rect = engine::ui::RectTransform::Of(*sign);
  ASSERT_NE(rect, nullptr);
  const auto corners = rect->GetWorldCorners();
  EXPECT_NEAR(corners[1].y, 1920.0f, 0.5f);  // its top edge on the screen's
  EXPECT_NEAR((corners[0].x + corners[3].x) * 0.5f, camera->WorldToScreenPoint(blade).x, 0.5f);
  EXPECT_EQ(sign->transform().GetSiblingIndex(), 0);  // behind the HUD's own elements
}

TEST_F(GameScreenTest, WalletBarFollowsTheWalletAndSlidesBelowTheSafeArea) {
  engine::Screen::SetSafeAreaOverride({0.0f, 40.0f, 1080.0f, 1920.0f - 40.0f - 80.0f});  // 80 px notch
  Launch();
  ASSERT_TRUE(topPanel->gameObject().activeInHierarchy());  // shown at the start screen
  StepSeconds(0.3f);
  engine::ui::RectTransform* bar = topPanel->topPanelRectTransform.Get();
  const float height = bar->rect().height;
  EXPECT_NEAR(bar->anchoredPosition().y, -height * 0.5f - 80.0f, 0.01f);

  player->AddLeaves(250);
  player->AddGems(12);
  EXPECT_EQ(Text(topPanel->leavesCount), "250");
  EXPECT_EQ(Text(topPanel->gemsCount), "12");

  topPanel->FadeAnimation();
  StepSeconds(0.3f);
  EXPECT_NEAR(bar->anchoredPosition().y, height * 0.5f, 0.01f);  // out of view above the screen
}

}  // namespace
}  // namespace quimbly::test
