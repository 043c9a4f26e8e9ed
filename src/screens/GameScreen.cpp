// Minimal stand-in until the HUD is built.
#include "screens/GameScreen.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "screens/Messages.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

void GameScreen::ActivateRUNWithDelay(float delay) {
  if (!runCanBeActivated) {
    runCanBeActivated = true;  // one request is swallowed
    return;
  }
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::Game) return;
  if (delay <= 0.0f) ActivateRUN();
  else Invoke("ActivateRUN", delay, [this] { ActivateRUN(); });
}

void GameScreen::ActivateRUN() {
  if (messages) messages->ShowRunMessage();
}

void GameScreen::ActivateRunOnWormAppeared() {
  ActivateRUNWithDelay(0.0f);
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? manager->wormController() : nullptr;
  if (worm && worm->GetWormMovement())
    worm->GetWormMovement()->WormAppearedRemoveListener(this, &GameScreen::ActivateRunOnWormAppeared);
}

}  // namespace quimbly

namespace quimbly {

engine::GameObject* GameScreen::InstantiateAlertSign(glm::vec3 worldPosition) {
  engine::GameObject* sign = scene().CreateGameObject("AlertSign", &transform());
  sign->transform().SetPosition(worldPosition);
  return sign;
}

}  // namespace quimbly
