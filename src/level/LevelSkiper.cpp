// Minimal stand-in until the special levels are built.
#include "level/LevelSkiper.h"

#include "game_flow/GameManager.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

void LevelSkiper::StartSkipAnimation() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? manager->wormController() : nullptr;
  if (worm && worm->GetWormMovement())
    worm->GetWormMovement()->WormJumpedInHoleAddListener(this, &LevelSkiper::SkipLevels);
}

void LevelSkiper::SkipLevels() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? manager->wormController() : nullptr;
  if (worm && worm->GetWormMovement())
    worm->GetWormMovement()->WormJumpedInHoleRemoveListener(this, &LevelSkiper::SkipLevels);
  levelsSkipTriggered.Invoke();
}

}  // namespace quimbly
