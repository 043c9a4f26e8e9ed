/*
 * Pins a side wall to one edge of the camera's view and scrolls its texture as the camera moves up
 * or down. OnEnable looks up whatever was not wired, then Start records the camera position and
 * places the wall, which also hands WormMovement the column limit for that side. From then on
 * LateUpdate turns camera travel into a scroll step, adds it to the running offset and raises the
 * step as an event.
 */
#include "level/Relief.h"

#include <cmath>

#include "level/Obstacle.h"
#include "level/ReliefEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteMeshInstance.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

namespace {
constexpr const char* MAIN_TEX = "_MainTex";

// Null for a collider without the player or bone tag, and for a tagged one with no WormController
// above it, so both trigger handlers ignore such contacts.
WormMovement* WormMovementOf(const engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(Obstacle::PLAYER_TAG) && !other.gameObject().CompareTag(Obstacle::WORM_BONE_TAG))
    return nullptr;
  auto* worm = other.gameObject().GetComponentInParent<WormController>();
  return worm ? worm->GetWormMovement() : nullptr;
}
}  // namespace

void Relief::OnEnable() {
  if (!mainCamera) mainCamera = gameObject().GetComponentInParent<engine::Camera>();
  if (!spriteMeshInstance) spriteMeshInstance = gameObject().GetComponent<engine::SpriteMeshInstance>();
  if (engine::Material* material = spriteMeshInstance ? spriteMeshInstance->material().get() : nullptr) {
    material->SetTextureOffset(MAIN_TEX, {0.0f, 0.0f});
    material->SetFloat("_Height", HEIGHT);
  }
}

void Relief::Start() {
  // Without this the first LateUpdate would measure from y 0: a camera starting at y -40 would
  // jump the texture by a whole repeat.
  if (mainCamera) previousCameraPosition = mainCamera->transform().position();
  PlaceReliefOnTheEdge();
}

void Relief::PlaceReliefOnTheEdge() {
  if (!engine::Wired(static_cast<bool>(mainCamera), "Relief.mainCamera")) return;
  const float halfWidth = spriteMeshInstance ? 0.5f * spriteMeshInstance->meshSize().x * transform().lossyScale().x : 0.0f;
  const bool tall = mainCamera->orthographicSize >= TALL_SCREEN_SIZE;
  // The right wall is the one turned about the vertical axis: its x axis points left.
  const bool right = transform().right().x < 0.0f;
  const float near = mainCamera->nearClipPlane;
  glm::vec3 p;
  if (right) {
    p = mainCamera->ViewportToWorldPoint({1.0f, 0.0f, near});
    // With a view edge at x 5 and a half width of 1 the centre lands at 4 and the column edge at
    // 3; on a tall screen both move outward by 0.25.
    p.x -= std::abs(halfWidth);
    if (tall) p.x += TALL_SCREEN_SHIFT;
  } else {
    p = mainCamera->ViewportToWorldPoint({0.0f, 0.0f, near});
    p.x += std::abs(halfWidth);
    if (tall) p.x -= TALL_SCREEN_SHIFT;
  }
  p.z = 0.0f;
  transform().SetPosition(p);
  // The worm stops at the wall's inner face (the strip's edge toward the column; its picture
  // reaches a little less far, so the worm's side touches the drawn wall).
  WormMovement::SetColumnEdge(right, right ? p.x - std::abs(halfWidth) : p.x + std::abs(halfWidth));
  // Remembered so that OnDestroy clears the side that was set here, and nothing if placement never
  // happened.
  placedRight = right;
  placed = true;
}

void Relief::OnDestroy() {
  if (placed) WormMovement::ClearColumnEdge(placedRight);
}

void Relief::LateUpdate() {
  if (!engine::Wired(static_cast<bool>(mainCamera), "Relief.mainCamera")) return;
  const glm::vec3 cameraPosition = mainCamera->transform().position();
  // A camera drop of 4 units gives a step of -0.1.
  additionalOffset = (cameraPosition.y - previousCameraPosition.y) * SCROLL_FACTOR;
  offset += additionalOffset;
  previousCameraPosition = cameraPosition;
  if (engine::Material* material = spriteMeshInstance ? spriteMeshInstance->material().get() : nullptr)
    material->SetTextureOffset(MAIN_TEX, {0.0f, offset});
  ReliefEvents::onReliefOffsetChanged.Invoke(additionalOffset);
}

// Subtracting the floor works for negative scroll too: 2.3 becomes 0.3 and -0.1 becomes 0.9.
void Relief::ResetOffset() { offset -= std::floor(offset); }

void Relief::OnTriggerEnter2D(engine::Collider2D& other) {
  if (WormMovement* movement = WormMovementOf(other)) movement->BlockDrag();
}

void Relief::OnTriggerExit2D(engine::Collider2D& other) {
  // No count: the first worm collider to leave lets the wind drift the worm again.
  if (WormMovement* movement = WormMovementOf(other)) movement->UnblockDrag();
}

}  // namespace quimbly
