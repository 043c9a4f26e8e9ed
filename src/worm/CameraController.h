#pragma once
// Moves the game camera up with the worm. It follows only toward +y, so the worm's swings and
// small falls back never shake the view.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace quimbly {

class GameManager;

class CameraController : public engine::Component {
 public:
  engine::Handle<engine::GameObject> objectToFollow;  // the worm root

  static CameraController* Instance();

  // Follows every worm the hub spawns and goes back to the start at a reset. Call before the
  // hub's object is activated (it spawns the first worm when it wakes), and before anything else
  // listens to its new worms.
  void SubscribeTo(GameManager& manager);

  void Start() override;
  void LateUpdate() override;

  void StopFollowing() { following = false; }
  void ResumeFollowing();
  void ResetToDefaultPosition();

  bool Following() const { return following; }
  float VerticalOffset() const { return verticalOffset; }
  glm::vec3 DefaultPosition() const { return defaultPosition; }

 private:
  glm::vec3 defaultPosition{0.0f};
  float verticalOffset = 0.0f;
  bool following = false;
};

}  // namespace quimbly
