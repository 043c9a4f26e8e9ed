// Minimal stand-in until the start screen is built.
#include "cosmetics/screens/StartScreen.h"

#include "game_flow/GameManager.h"
#include "platform/input/Input.h"

namespace quimbly {

void StartScreen::Update() {
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::PreGame) return;
  if (engine::Input::GetMouseButtonDown(0) || engine::Input::GetKeyDown(engine::KeyCode::Space)) manager->StartGame();
}

}  // namespace quimbly
