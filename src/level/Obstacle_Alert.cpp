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
  if (!manager) return;
  const GameState state = manager->CurrentGameState();
  // Only while the run is played (the first launch's tutorial run is played in PreGame). At a
  // level's end the next level's first module is already built: its blades wait while the worm is
  // parked in the safe spot and collects its rewards, as they do in a pause or the shop.
  allowedToMove = state == GameState::Game || (state == GameState::PreGame && manager->FirstLaunch());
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
