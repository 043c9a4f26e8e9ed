#include "level/GemToCarry.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace quimbly {

engine::Event<>& GemToCarry::SuperRubyCollected() {
  static engine::Event<> event;
  return event;
}

void GemToCarry::OnEnable() {
  GameManager* manager = GameManager::Instance();
  if (!manager || restartWatched) return;
  manager->GameRestartedAddListener(this, &GemToCarry::Destruction);
  restartWatched = true;
}

void GemToCarry::TieToWorm(WormMeshGenerator& generator) {
  ObjectToCarry::TieToWorm(generator);
  WatchTipBone();
  if (GameManager* manager = GameManager::Instance()) {
    manager->LevelCompleteAddListener(this, &GemToCarry::Collect);
    collectWatched = true;
  }
}

void GemToCarry::Drop() {
  if (!IsCarried()) return;
  ObjectToCarry::Drop();
  if (GameManager* manager = GameManager::Instance(); manager && collectWatched)
    manager->LevelCompleteRemoveListener(this, &GemToCarry::Collect);
  collectWatched = false;
}

void GemToCarry::Collect() {
  Unsubscribe();
  SuperRubyCollected().Invoke();
  PrizeCollected().Invoke();
  scene().Destroy(&gameObject());
}

void GemToCarry::Destruction() {
  Unsubscribe();
  scene().Destroy(&gameObject());
}

void GemToCarry::Unsubscribe() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  if (collectWatched) manager->LevelCompleteRemoveListener(this, &GemToCarry::Collect);
  if (restartWatched) manager->GameRestartedRemoveListener(this, &GemToCarry::Destruction);
  collectWatched = restartWatched = false;
}

void GemToCarry::OnDestroy() {
  Unsubscribe();
  ObjectToCarry::OnDestroy();
}

}  // namespace quimbly
