/*
 * Destroys the object at the first game restart after its Start, dropping the restart subscription
 * on the way.
 */
#include "game_flow/DestroyWithRestart.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace quimbly {

void DestroyWithRestart::Start() {
  if (GameManager* manager = GameManager::Instance())
    manager->GameRestartedAddListener(this, &DestroyWithRestart::Destruction);
}

void DestroyWithRestart::Destruction() {
  if (GameManager* manager = GameManager::Instance())
    manager->GameRestartedRemoveListener(this, &DestroyWithRestart::Destruction);
  // The object may already be on its way out when the restart arrives.
  if (!gameObject().IsDestroying()) scene().Destroy(&gameObject());
}

}  // namespace quimbly
