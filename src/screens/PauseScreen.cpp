// Minimal stand-in until the pause screen is built.
#include "screens/PauseScreen.h"

#include "game_flow/GameManager.h"
#include "platform/input/Input.h"

namespace quimbly {

void PauseScreen::Update() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  using engine::Input;
  using engine::KeyCode;
  const GameState state = manager->CurrentGameState();
  if (Input::GetKeyDown(KeyCode::P)) {
    if (state == GameState::Game) manager->PauseGame();
    else if (state == GameState::Paused) manager->UnpauseGame();
  } else if (state == GameState::Paused && Input::GetKeyDown(KeyCode::Escape)) {
    manager->AddLeavesAndGems();
    manager->ExitGame();
  }
}

}  // namespace quimbly
