#pragma once
// A zone of the tutorial module that marks the tutorial's progress once per module instance, when
// any collider enters it (a rebuilt module fires again).
#include <string>

#include "platform/core/Component.h"

namespace quimbly {

class TutorialTrigger : public engine::Component {
 public:
  enum class TriggerType { TutorialStarted, TutorialFinished, FirstObstacleAvoided, SecondObstacleAvoided };

  TriggerType triggerType = TriggerType::TutorialStarted;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  bool Triggered() const { return triggered; }

  // "TutorialStarted" ... as the level maps spell them; false for an unknown name.
  static bool ParseTriggerType(const std::string& name, TriggerType& out);

 private:
  bool triggered = false;
};

}  // namespace quimbly
