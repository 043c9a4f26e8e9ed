#include "worm/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace quimbly {

void CameraController::Start() {
  defaultPosition = transform().position();
  following = false;
  if (objectToFollow) verticalOffset = objectToFollow->transform().position().y - transform().position().y;
}

void CameraController::LateUpdate() {
  if (!objectToFollow || !following) return;
  const float wanted = objectToFollow->transform().position().y - verticalOffset;
  glm::vec3 position = transform().position();
  if (position.y < wanted) {
    position.y = wanted;
    transform().SetPosition(position);
  }
}

void CameraController::ResumeFollowing() {
  if (objectToFollow) verticalOffset = objectToFollow->transform().position().y - transform().position().y;
  following = true;
}

void CameraController::ResetToDefaultPosition() { transform().SetPosition(defaultPosition); }

}  // namespace quimbly
