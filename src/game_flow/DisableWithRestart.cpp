/*
 * Subscribes two handlers to the hub's restart event, one that hides the object and one that may
 * show it again.
 */
#include "game_flow/DisableWithRestart.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"

namespace quimbly {

void DisableWithRestart::Start() {
  if (GameManager* manager = GameManager::Instance()) {
    // Disabling is added ahead of Enabling, whose result has to stand last.
    manager->GameRestartedAddListener(this, &DisableWithRestart::Disabling);
    manager->GameRestartedAddListener(this, &DisableWithRestart::Enabling);
  }
}

void DisableWithRestart::Disabling() { gameObject().SetActive(false); }

void DisableWithRestart::Enabling() {
  GameManager* manager = GameManager::Instance();
  if (manager && manager->FirstLaunch()) gameObject().SetActive(true);
}

}  // namespace quimbly
