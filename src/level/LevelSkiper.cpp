// Minimal stand-in until the special levels are built.
#include "level/LevelSkiper.h"

#include "game_flow/GameManager.h"
#include "platform/core/Scene.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

namespace {
engine::Handle<LevelSkiper> instanceCache;
}  // namespace

LevelSkiper* LevelSkiper::Instance() { return engine::FindInstance(instanceCache); }

void LevelSkiper::SubscribeTo(GameManager& manager) {
  levelsSkipTriggered.AddListener(&manager, &GameManager::LevelsSkipped);
  manager.WormholeSkipStartedAddListener(this, &LevelSkiper::StartSkipAnimation);
}

void LevelSkiper::StartSkipAnimation() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  if (worm && worm->GetWormMovement())
    worm->GetWormMovement()->WormJumpedInHoleAddListener(this, &LevelSkiper::SkipLevels);
}

void LevelSkiper::SkipLevels() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  if (worm && worm->GetWormMovement())
    worm->GetWormMovement()->WormJumpedInHoleRemoveListener(this, &LevelSkiper::SkipLevels);
  levelsSkipTriggered.Invoke();
}

}  // namespace quimbly
