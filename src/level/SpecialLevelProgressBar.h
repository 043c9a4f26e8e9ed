#pragma once
// The HUD bar of the current three-level cycle: which marks have been reached and where the worm
// circle stands on it. Minimal stand-in until the HUD is built: it keeps the bar's state and
// follows the worm, without drawing.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace quimbly {

class WormMovement;

class SpecialLevelProgressBar : public engine::Component {
 public:
  static constexpr float ANIMATION_STEP_TIME = 0.1f;
  static constexpr float RESET_DELAY = 1.0f;

  void StartMonitoringNewLevel(int levelLengthInUnits);
  void StopMonitoringThisLevel();
  void MoveWormCircle(float movementPercentage);
  void UnitPassed();
  void FillCurrentLevel();
  void ResetProgressBar();
  void HardResetProgressBar();
  void Hide() { hidden = true; }
  void Unhide() { hidden = false; }

  bool FirstLevelStarted() const { return firstLevelStarted; }
  bool SecondLevelStarted() const { return secondLevelStarted; }
  bool SpecialLevelStarted() const { return specialLevelStarted; }
  int CurrentLevelLengthInUnits() const { return currentLevelLengthInUnits; }
  float PassedUnits() const { return passedUnits; }
  float CirclePosition() const { return circlePosition; }  // 0..1 along the current segment
  bool Hidden() const { return hidden; }

 private:
  bool firstLevelStarted = false;
  bool secondLevelStarted = false;
  bool specialLevelStarted = false;
  int currentLevelLengthInUnits = 0;
  float passedUnits = 0.0f;
  float circlePosition = 0.0f;
  bool hidden = false;
  engine::ListenerToken unitToken;
  engine::Handle<WormMovement> monitoredWorm;
};

}  // namespace quimbly
