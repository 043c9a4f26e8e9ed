/*
 * Keeps the camera at a set height difference from the worm. Start and ResumeFollowing measure
 * that difference and LateUpdate raises the camera to hold it. Start leaves following off, so the
 * camera waits for ResumeFollowing; a reset stops it again and restores the position Start stored.
 */
#include "worm/CameraController.h"

#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace quimbly {

namespace {
engine::Handle<CameraController> instanceCache;
}  // namespace

CameraController* CameraController::Instance() { return engine::FindInstance(instanceCache); }

void CameraController::SubscribeTo(GameManager& manager) {
  manager.NewWormSpawnedAddListener([this, &manager] { objectToFollow = manager.WormObject(); }, this);
  manager.GameResetAddListener(
      [this] {
        StopFollowing();
        ResetToDefaultPosition();
      },
      this);
}

void CameraController::Start() {
  defaultPosition = transform().position();
  following = false;
  if (objectToFollow) verticalOffset = objectToFollow->transform().position().y - transform().position().y;
}

void CameraController::LateUpdate() {
  if (!objectToFollow || !following) return;
  // With the worm at 2 and the camera at 5 the offset is -3. A climb to 4 lifts the camera to 7; a
  // fall to 3 wants 6 and changes nothing.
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
