#pragma once
// The first run's tutorial: whether it has been started in this run and whether it was ever
// completed (kept in the preference store under "tutorial"). Sits on the GameManager's object.
#include "platform/core/Component.h"
#include "platform/core/EventAccessors.h"

namespace quimbly {

class TutorialManager : public engine::Component {
 public:
  // 1 once the tutorial is complete, 0 after a reset; absent on a fresh install.
  static constexpr const char* PREFERENCE_KEY = "tutorial";

  void Awake() override;

  bool BasicTutorialComplete() const { return basicTutorialComplete; }
  bool BasicTutorialStarted() const { return basicTutorialStarted; }
  void StartTutorial() { basicTutorialStarted = true; }
  void UnmarkStartedTutorial() { basicTutorialStarted = false; }
  void CompleteTutorial();
  void ResetTutorials();
  void SaveTutorialStatus() const;
  void LoadTutorialStatus();

  QUIMBLY_EVENT_ACCESSORS(TutorialComplete, tutorialComplete)

  // Raised by the tutorial module's zones behind its two obstacles; shared by every instance.
  static engine::Event<>& firstObstacleAvoided() { return firstObstacleAvoidedEvent; }
  static engine::Event<>& secondObstacleAvoided() { return secondObstacleAvoidedEvent; }

 private:
  bool basicTutorialStarted = false;
  bool basicTutorialComplete = false;
  engine::Event<> tutorialComplete;
  static inline engine::Event<> firstObstacleAvoidedEvent;
  static inline engine::Event<> secondObstacleAvoidedEvent;
};

}  // namespace quimbly
