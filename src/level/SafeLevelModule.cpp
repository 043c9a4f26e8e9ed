/*
 * Detects the worm's arrival at the end of a level through a trigger band that works once. Awake
 * prepares the band, the top point and the counter; the first player contact then raises the two
 * events in order and moves the game to SafeSpot.
 */
#include "level/SafeLevelModule.h"

#include "game_flow/GameManager.h"
#include "level/FinishLevelCounter.h"
#include "level/LevelTree.h"
#include "level/Obstacle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"

namespace quimbly {

void SafeLevelModule::Awake() {
  boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
  if (!boxCollider) boxCollider = gameObject().AddComponent<engine::BoxCollider2D>();
  // These values replace any set before; the band spans local x -7.5 to 7.5 and y 0.5 to 1.5.
  boxCollider->offset = {0.0f, 1.0f};
  boxCollider->size = {15.0f, 1.0f};
  boxCollider->isTrigger = true;
  if (!topPoint) {
    topPoint = EnsureChild(gameObject(), "TopPoint");
    topPoint->transform().SetLocalPosition({0.0f, topPointHeight, 0.0f});
  }
  if (!finishLevel) finishLevel = gameObject().GetComponentInChildren<FinishLevelCounter>(true);
}

void SafeLevelModule::OnTriggerEnter2D(engine::Collider2D& other) {
  // The area is switched off at the first touch; a second body collider of the same step is
  // the same arrival.
  if (reached || !other.gameObject().CompareTag(Obstacle::PLAYER_TAG)) return;
  reached = true;
  if (boxCollider) boxCollider->SetEnabled(false);
  preSafeModuleReached.Invoke();
  safeModuleReached.Invoke();
  GameManager* manager = GameManager::Instance();
  // The state is read after both events, so a listener that has switched to PostLevelReward is not
  // overridden.
  if (manager && manager->CurrentGameState() != GameState::PostLevelReward) manager->SetGameState(GameState::SafeSpot);
}

void SafeLevelModule::InitLevelNumber(int level) {
  if (FinishLevelCounter* counter = finishLevel.Get()) counter->Init(level);
}

}  // namespace quimbly
