// Minimal stand-in until the tutorial is built.
#include "game_flow/TutorialManager.h"

namespace quimbly {

void TutorialManager::CompleteTutorial() {
  basicTutorialComplete = true;
  tutorialComplete.Invoke();
}

}  // namespace quimbly
