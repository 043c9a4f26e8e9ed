/*
 * Sets the object's visibility from the hub's first-launch flag, once in Start and again at each
 * restart.
 */
#include "game_flow/EnableWithRestart.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"

namespace quimbly {

void EnableWithRestart::Start() {
  if (GameManager* manager = GameManager::Instance()) manager->GameRestartedAddListener(this, &EnableWithRestart::Enabling);
  Enabling();
}

void EnableWithRestart::Enabling() {
  GameManager* manager = GameManager::Instance();
  // Without a hub the object is hidden.
  gameObject().SetActive(manager && !manager->FirstLaunch());
}

void EnableWithRestart::Disabling() { gameObject().SetActive(false); }

}  // namespace quimbly
