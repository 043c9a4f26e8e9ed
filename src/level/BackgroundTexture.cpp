/*
 * Turns the camera's vertical movement into a texture offset on the background's material. Awake
 * finds the parts and records the camera's position; LateUpdate then adds each frame's change,
 * after camera moves made in Update.
 */
#include "level/BackgroundTexture.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace quimbly {

namespace {
constexpr const char* MAIN_TEX = "_MainTex";
}

void BackgroundTexture::Awake() {
  if (!mainCamera) mainCamera = gameObject().GetComponentInParent<engine::Camera>();
  if (!meshRenderer) meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  // Without this the first frame would scroll by the camera's whole distance from the origin.
  if (mainCamera) previousCameraPosition = mainCamera->transform().position();
  if (!engine::Wired(static_cast<bool>(meshRenderer), "BackgroundTexture.meshRenderer")) return;
  meshRenderer->sortingOrder = sortingOrder;
  if (engine::Material* material = meshRenderer->material().get()) material->SetTextureOffset(MAIN_TEX, {0.0f, 0.0f});
}

void BackgroundTexture::LateUpdate() {
  if (!engine::Wired(static_cast<bool>(mainCamera), "BackgroundTexture.mainCamera")) return;
  const glm::vec3 cameraPosition = mainCamera->transform().position();
  // A climb of 10 units adds 0.43 to the offset.
  offset += (cameraPosition.y - previousCameraPosition.y) * SCROLL_FACTOR;
  previousCameraPosition = cameraPosition;
  // Drops whole repeats and keeps the fraction, so 3.2 becomes about 0.2 and a repeating texture
  // shows no jump.
  if (offset >= WRAP_LIMIT) offset -= std::floor(offset);
  if (engine::Material* material = meshRenderer ? meshRenderer->material().get() : nullptr)
    material->SetTextureOffset(MAIN_TEX, {0.0f, offset});
}

void BackgroundTexture::ResetOffset() {
  // Rounding down also brings negative offsets into 0 to 1: -0.3 becomes 0.7.
  offset -= std::floor(offset);
  if (engine::Material* material = meshRenderer ? meshRenderer->material().get() : nullptr)
    material->SetTextureOffset(MAIN_TEX, {0.0f, offset});
}

}  // namespace quimbly
