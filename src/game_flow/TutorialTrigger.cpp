/*
 * Turns the first collider to enter the zone into one tutorial step, chosen by the trigger type.
 * Start and finish go to the TutorialManager reached through the GameManager, while the two
 * obstacle types raise its static events.
 */
#include "game_flow/TutorialTrigger.h"

#include "game_flow/GameManager.h"
#include "game_flow/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace quimbly {

// Matches the whole name, case included; an unknown name leaves `out` untouched.
bool TutorialTrigger::ParseTriggerType(const std::string& name, TriggerType& out) {
  if (name == "TutorialStarted") out = TriggerType::TutorialStarted;
  else if (name == "TutorialFinished") out = TriggerType::TutorialFinished;
  else if (name == "FirstObstacleAvoided") out = TriggerType::FirstObstacleAvoided;
  else if (name == "SecondObstacleAvoided") out = TriggerType::SecondObstacleAvoided;
  else return false;
  return true;
}

void TutorialTrigger::OnTriggerEnter2D(engine::Collider2D&) {
  if (triggered) return;
  triggered = true;  // fires once
  if (auto* area = gameObject().GetComponent<engine::Collider2D>()) area->SetEnabled(false);
  GameManager* manager = GameManager::Instance();
  TutorialManager* tutorial = manager ? manager->GetTutorialManager() : nullptr;
  // The zone is already spent at this point, so entering it without a tutorial manager uses it up
  // too.
  if (!tutorial) return;
  if (triggerType == TriggerType::TutorialStarted) {
    tutorial->StartTutorial();
  } else if (triggerType == TriggerType::TutorialFinished) {
    // Completion is stored and announced before the run is requested.
    tutorial->CompleteTutorial();
    manager->RequestRunActivation(1.0f);
  } else if (triggerType == TriggerType::FirstObstacleAvoided) {
    TutorialManager::firstObstacleAvoided().Invoke();
  } else {
    TutorialManager::secondObstacleAvoided().Invoke();
  }
}

}  // namespace quimbly
