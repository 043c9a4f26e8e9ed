#pragma once
// Minimal stand-in until the tutorial is built.
#include "platform/core/EventAccessors.h"
#include "platform/core/Component.h"

namespace quimbly {

class TutorialManager : public engine::Component {
 public:
  // There is no tutorial module yet, so every launch goes to the start screen.
  bool basicTutorialComplete = true;

  bool BasicTutorialComplete() const { return basicTutorialComplete; }
  bool BasicTutorialStarted() const { return basicTutorialStarted; }
  void StartTutorial() { basicTutorialStarted = true; }
  void UnmarkStartedTutorial() { basicTutorialStarted = false; }
  void CompleteTutorial();

  QUIMBLY_EVENT_ACCESSORS(TutorialComplete, tutorialComplete)

 private:
  bool basicTutorialStarted = false;
  engine::Event<> tutorialComplete;
};

}  // namespace quimbly
