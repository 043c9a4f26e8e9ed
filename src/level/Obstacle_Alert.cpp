#include "level/Obstacle_Alert.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace quimbly {

void Obstacle_Alert::OnEnable() {
  Obstacle_Cut::OnEnable();
  alertAppeared.Invoke(*this);
}

void Obstacle_Alert::HandleGameStateChanged() {
  GameManager* manager = GameManager::Instance();
  const GameState state = manager ? manager->CurrentGameState() : GameState::None;
  allowedToMove = state != GameState::Paused && state != GameState::Shop;
}

void Obstacle_Alert::FixedUpdate() {
  if (!allowedToMove) return;
  // Against the worm's direction of travel.
  engine::Transform* mover = transform().parent() ? transform().parent() : &transform();
  mover->Translate({0.0f, -engine::Time::fixedDeltaTime() * MOVING_SPEED, 0.0f}, true);
}

void Obstacle_Alert::OnBecameVisible() {
  if (seen) return;
  seen = true;
  DestroyAlertSign();
}

void Obstacle_Alert::OnDestroy() { DestroyAlertSign(); }

void Obstacle_Alert::DestroyAlertSign() {
  if (engine::GameObject* sign = correlatingAlertSign.Get()) scene().Destroy(sign);
  correlatingAlertSign.Reset();
}

}  // namespace quimbly
