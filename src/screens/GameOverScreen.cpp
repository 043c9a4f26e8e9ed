// Minimal stand-in until the game-over screen is built.
#include "screens/GameOverScreen.h"

#include "game_flow/GameManager.h"
#include "platform/input/Input.h"

namespace quimbly {

void GameOverScreen::Update() {
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::PostGame) return;
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::R)) OnClickReviveForGems();
  else if (Input::GetKeyDown(KeyCode::V)) OnClickReviveForVideo();
  else if (Input::GetKeyDown(KeyCode::Return)) OnClickRestart();
  else if (Input::GetKeyDown(KeyCode::Escape)) OnClickExit();
}

void GameOverScreen::OnClickReviveForGems() {
  if (isTutorial) return;
  if (GameManager* manager = GameManager::Instance()) manager->ReviveWormUsingGems();
}

void GameOverScreen::OnClickReviveForVideo() {
  if (isTutorial) return;
  // No advertising yet: the video counts as watched.
  if (GameManager* manager = GameManager::Instance()) manager->ReviveAdsAction();
}

void GameOverScreen::OnClickRestart() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (isTutorial) {
    isTutorial = false;
    manager->TutorialRestart();
    return;
  }
  manager->AddLeavesAndGems();
  manager->ResetGame(false);
  manager->RestartGame();  // the real screen waits for its fade first
}

void GameOverScreen::OnClickExit() {
  GameManager* manager = GameManager::Instance();
  if (!manager || isTutorial) return;
  manager->AddLeavesAndGems();
  manager->ExitGame();
}

}  // namespace quimbly
