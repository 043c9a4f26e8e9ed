/*
 * Keeps the tutorial's completion flag in step with the preference store, and clears the started
 * mark on each game restart.
 */
#include "game_flow/TutorialManager.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"

namespace quimbly {

void TutorialManager::Awake() {
  LoadTutorialStatus();
  // A restart builds the tutorial module again until the tutorial is complete.
  if (auto* manager = gameObject().GetComponent<GameManager>())
    manager->GameRestartedAddListener(this, &TutorialManager::UnmarkStartedTutorial);
}

void TutorialManager::CompleteTutorial() {
  // Set before the event, so a listener that asks BasicTutorialComplete already gets true.
  basicTutorialComplete = true;
  tutorialComplete.Invoke();
  engine::Preferences::SetInt(PREFERENCE_KEY, 1);
}

void TutorialManager::ResetTutorials() {
  basicTutorialComplete = false;
  engine::Preferences::SetInt(PREFERENCE_KEY, 0);
}

void TutorialManager::SaveTutorialStatus() const {
  engine::Preferences::SetInt(PREFERENCE_KEY, basicTutorialComplete ? 1 : 0);
}

void TutorialManager::LoadTutorialStatus() {
  // Without a stored key the flag keeps its value; a stored value other than 1 reads as not
  // complete.
  if (engine::Preferences::HasKey(PREFERENCE_KEY))
    basicTutorialComplete = engine::Preferences::GetInt(PREFERENCE_KEY) == 1;
}

}  // namespace quimbly
