#pragma once
// An orthographic camera looking along its forward axis (+z unrotated). Screen points are pixels
// with the origin at the bottom-left of the content area (like touches); viewport points are 0..1;
// the z of a screen or viewport point is the distance in front of the camera.
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Bounds2.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderTexture.h"

namespace engine {

class RenderSystem;

enum class CameraClearFlags : std::uint8_t { SolidColor, Nothing };

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // half the visible height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // lower depths draw first
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  unsigned cullingMask = ~0u;         // bit n: draws objects of layer n
  RectF rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport, origin bottom-left
  // Draws into this picture instead of the screen.
  RenderTexturePtr targetTexture;

  // The camera tagged "MainCamera" in the active scene, else the first enabled one.
  static Camera* main();
  static const std::vector<Camera*>& allCameras();  // enabled, every scene

  // Size of what it draws into, in pixels (its rect of the target).
  int pixelWidth() const;
  int pixelHeight() const;
  RectF pixelRect() const;  // within the target, origin bottom-left
  float aspect() const;

  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
  glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
  glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
  // World bounds of the view on the XY plane.
  Bounds2 ViewBounds() const;
  // World to pixels of the target (origin top-left, y down), as drawing uses it.
  glm::mat4 WorldToTargetPixels() const;

  // Draws its view now (into its target texture, or the content area).
  void Render();
  // Called after each time it has drawn (a postcard grabbing the picture). `owner` may be null.
  void AddPostRenderListener(std::function<void(Camera&)> listener, Object* owner = nullptr);
  void RaisePostRender();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  glm::vec2 TargetSize() const;
  glm::mat4 WorldToView() const;  // view space: x right, y up, z forward

  struct Listener {
    std::function<void(Camera&)> call;
    Handle<Object> owner;
    bool hasOwner;
  };
  std::vector<Listener> postRender_;
  RenderSystem* system_ = nullptr;
  std::uint64_t serial_ = 0;
};

}  // namespace engine
