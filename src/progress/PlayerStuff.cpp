// Minimal stand-in until the player inventory is built.
#include "progress/PlayerStuff.h"

#include "game_flow/GameManager.h"
#include "platform/core/Scene.h"

namespace quimbly {

namespace {
engine::Handle<PlayerStuff> instanceCache;
}

PlayerStuff* PlayerStuff::Instance() { return engine::FindInstance(instanceCache); }

bool PlayerStuff::TryToMakePurchase(int amount, Currency currency) {
  int& wallet = currency == Currency::Gems ? gems : leaves;
  if (wallet >= amount) {
    wallet -= amount;
    return true;
  }
  GameManager* manager = GameManager::Instance();
  if (manager && manager->CurrentGameState() != GameState::Shop) {
    shopReturnState = manager->CurrentGameState();
    manager->SetGameState(GameState::Shop);
  }
  return false;
}

}  // namespace quimbly
