/*
 * Decodes the mask of game states into a list of state values, then shows or hides the object as
 * the hub's state changes. InitStateDetection does the decoding and subscribing only while the
 * list is empty; after that CheckGameState compares the hub's state with the list.
 * ClearSelectedStates drops both the list and the subscription, so a later init can decode a
 * changed mask.
 */
#include "game_flow/ActiveOnlyDuringSomeGameState.h"

#include <algorithm>

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"

namespace quimbly {

void ActiveOnlyDuringSomeGameState::InitStateDetection() {
  if (selectedStates.empty()) GetActiveStates();
}

void ActiveOnlyDuringSomeGameState::GetActiveStates() {
  // A mask of 5 has bits 0 and 2 set and gives the list {0, 2}.
  for (int i = 0; i < GAME_STATE_COUNT; ++i)
    if (activeGameState & (1u << i)) selectedStates.push_back(i);
  // The list must be filled by now, because the last argument runs CheckGameState at once.
  if (GameManager* manager = GameManager::Instance())
    manager->GameStateChangedAddListener(this, &ActiveOnlyDuringSomeGameState::CheckGameState, true);
}

void ActiveOnlyDuringSomeGameState::CheckGameState() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  const int state = static_cast<int>(manager->CurrentGameState());
  if (std::find(selectedStates.begin(), selectedStates.end(), state) != selectedStates.end()) {
    gameObject().SetActive(true);
    isActive = true;
    return;
  }
  // Before the first state is set nothing is hidden.
  if (manager->CurrentGameState() == GameState::None) return;
  // A hidden object has nothing to wait for (and an inactive object runs no delayed calls).
  if (deactivationDelay > 0.0f && gameObject().activeInHierarchy())
    Invoke("DeactivateObject", deactivationDelay, [this] { DeactivateObject(); });
  else
    DeactivateObject();
}

void ActiveOnlyDuringSomeGameState::DeactivateObject() {
  gameObject().SetActive(false);
  isActive = false;
}

void ActiveOnlyDuringSomeGameState::ClearSelectedStates() {
  selectedStates.clear();
  if (GameManager* manager = GameManager::Instance())
    manager->GameStateChangedRemoveListener(this, &ActiveOnlyDuringSomeGameState::CheckGameState);
}

}  // namespace quimbly
