#pragma once
// Counts the colliders inside its trigger area. While something is inside, every 0.5 s (and at
// once) the animator alternates between the start and the end state as long as the worm moves,
// and holds the end state when it stops; when the last collider leaves, the end state plays.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Animator;
}

namespace quimbly {

class RunWorm;

class TriggerAreaAnimation : public engine::Component {
 public:
  static constexpr float PERIOD_SECONDS = 0.5f;

  engine::Handle<engine::Animator> animatorToTrigger;
  std::string startAnimationBool = "Start";
  std::string endAnimationBool = "End";

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  int TriggersEntered() const { return triggersEntered; }

 private:
  engine::Routine Alternate();
  void PlayEnd();

  int triggersEntered = 0;
  bool startOn = false;
  engine::Handle<RunWorm> worm;  // the worm among the colliders that came in
  engine::RoutineId routine{};
  bool running = false;
};

}  // namespace quimbly
