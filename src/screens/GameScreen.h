#pragma once
// Minimal stand-in until the HUD is built: the run-message requests and the pause button flag.
#include <glm/vec3.hpp>

#include "game_flow/UIScreen.h"

namespace quimbly {

class Messages;

class GameScreen : public UIScreen {
 public:
  engine::Handle<Messages> messages;

  void ActivateRUNWithDelay(float delay);
  void ActivateRUN();
  void ActivateRunOnWormAppeared();
  void DeactivatePauseButtonForTutorial() { pauseButtonVisible = false; }
  void ForbidRunActivation() { runCanBeActivated = false; }
  bool PauseButtonVisible() const { return pauseButtonVisible; }
  // The HUD sign announcing a flying blade at `worldPosition`; the caller destroys it. The stand-in
  // sign is an empty object.
  engine::GameObject* InstantiateAlertSign(glm::vec3 worldPosition);

 private:
  bool runCanBeActivated = true;
  bool pauseButtonVisible = true;
};

}  // namespace quimbly
