// Minimal stand-in until the HUD is built (see the header).
#include "level/SpecialLevelProgressBar.h"

#include "game_flow/GameManager.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

void SpecialLevelProgressBar::StartMonitoringNewLevel(int levelLengthInUnits) {
  currentLevelLengthInUnits = levelLengthInUnits;
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  if (WormMovement* movement = worm ? worm->GetWormMovement() : nullptr) {
    unitToken = movement->OnOneVerticalUnitTraveledAddListener([this] { UnitPassed(); }, this);
    monitoredWorm = movement;
  }
  FillCurrentLevel();
}

void SpecialLevelProgressBar::FillCurrentLevel() {
  if (!firstLevelStarted) firstLevelStarted = true;
  else if (!secondLevelStarted) secondLevelStarted = true;
  else if (!specialLevelStarted) specialLevelStarted = true;
}

void SpecialLevelProgressBar::UnitPassed() {
  passedUnits += 1.0f;
  if (currentLevelLengthInUnits > 0) MoveWormCircle(passedUnits / static_cast<float>(currentLevelLengthInUnits));
}

void SpecialLevelProgressBar::MoveWormCircle(float movementPercentage) { circlePosition = movementPercentage; }

void SpecialLevelProgressBar::StopMonitoringThisLevel() {
  passedUnits = 0.0f;
  if (WormMovement* movement = monitoredWorm.Get())
    movement->OnOneVerticalUnitTraveledRemoveListener(unitToken);
  monitoredWorm.Reset();
  if (specialLevelStarted) Invoke("ResetProgressBar", RESET_DELAY, [this] { ResetProgressBar(); });
}

void SpecialLevelProgressBar::ResetProgressBar() { HardResetProgressBar(); }

void SpecialLevelProgressBar::HardResetProgressBar() {
  firstLevelStarted = secondLevelStarted = specialLevelStarted = false;
  passedUnits = 0.0f;
  circlePosition = 0.0f;
}

}  // namespace quimbly
