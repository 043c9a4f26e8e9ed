#include "rewards/TailScaleScreen.h"

#include "game_flow/GameManager.h"
#include "worm/WormController.h"

namespace quimbly {

void TailScaleScreen::InitScreen() {
  if (initialized) return;
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  initialized = true;
  manager->NewWormSpawnedAddListener(this, &TailScaleScreen::FollowNewWorm);
  FollowNewWorm();  // the first worm was spawned before the screens were set up
}

void TailScaleScreen::FollowNewWorm() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  if (!worm || followedWorm == worm) return;
  followedWorm = worm;
  worm->ShedTailCreatedAddListener(this, &TailScaleScreen::OnShedTailCreated);
}

void TailScaleScreen::OnShedTailCreated() {
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() == GameState::PostLevelReward) return;
  manager->SetGameState(GameState::TailScale);
  Invoke("Continue", SECONDS_ON_SCREEN, [this] { Continue(); });
}

void TailScaleScreen::Continue() {
  GameManager* manager = GameManager::Instance();
  // No chests are carried yet, so the scale leads straight into the next level.
  if (manager && manager->CurrentGameState() == GameState::TailScale) manager->SetGameState(GameState::Game);
}

}  // namespace quimbly
