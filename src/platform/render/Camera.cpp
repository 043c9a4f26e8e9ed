/*
 * Keeps one list of enabled cameras across scenes and converts points between world, viewport (0
 * to 1) and screen pixels for an orthographic view. World and screen conversions chain through the
 * viewport ones. The pixel rectangle and aspect are worked out from the target size on each call,
 * so results follow a resize or a new target texture. Rendering is handed to the linked render
 * system and does nothing without one.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace engine {

namespace {
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Camera* Camera::main() {
  Scene* active = Scene::Active();
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (&c->scene() != active) continue;
    // A tagged camera wins at once; otherwise the active scene's earliest enabled one is used, or
    // null if it has none.
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::OnEnable() {
  Enabled().push_back(this);
  if (RenderSystem* rs = RenderSystem::Of(scene())) rs->Register(this);
}

void Camera::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  if (system_) system_->Unregister(this);
}

glm::vec2 Camera::TargetSize() const {
  if (targetTexture) return {targetTexture->width(), targetTexture->height()};
  if (system_) return glm::vec2(system_->device().ContentSize());
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

RectF Camera::pixelRect() const {
  const glm::vec2 t = TargetSize();
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  // Clamping both edges, not the size, cuts off what hangs outside: x 0.75 with w 0.5 ends at 1,
  // so 800 pixels give a width of 200.
  const float x1 = std::clamp(rect.x + rect.w, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.h, 0.0f, 1.0f);
  return RectF{x0 * t.x, y0 * t.y, (x1 - x0) * t.x, (y1 - y0) * t.y};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().w); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().h); }

float Camera::aspect() const {
  const RectF r = pixelRect();
  return r.h > 0.0f ? r.w / r.h : 1.0f;
}

glm::mat4 Camera::WorldToView() const {
  const Transform& t = transform();
  // Scale is left out, so scaling the camera's object does not zoom the view.
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(m);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  const glm::vec4 v = WorldToView() * glm::vec4(world, 1.0f);
  const float h = 2.0f * orthographicSize, w = h * aspect();
  // With orthographicSize 5 and aspect 2 the view is 20 by 10, so view x 5 lands at 0.75.
  return {v.x / w + 0.5f, v.y / h + 0.5f, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
  const float h = 2.0f * orthographicSize, w = h * aspect();
  const glm::vec4 view((viewport.x - 0.5f) * w, (viewport.y - 0.5f) * h, viewport.z, 1.0f);
  return glm::vec3(glm::inverse(WorldToView()) * view);
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
  const RectF r = pixelRect();
  return {r.x + viewport.x * r.w, r.y + viewport.y * r.h, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
  const RectF r = pixelRect();
  return {r.w > 0 ? (screen.x - r.x) / r.w : 0.0f, r.h > 0 ? (screen.y - r.y) / r.h : 0.0f, screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Bounds2 Camera::ViewBounds() const {
  Bounds2 b;
  // All four corners are needed: a camera turned about z gets the upright box around its tilted
  // view.
  for (float x : {0.0f, 1.0f})
    for (float y : {0.0f, 1.0f}) {
      const glm::vec3 p = ViewportToWorldPoint({x, y, 0.0f});
      b.Add({p.x, p.y});
    }
  return b;
}

glm::mat4 Camera::WorldToTargetPixels() const {
  const RectF r = pixelRect();
  const glm::vec2 t = TargetSize();
  const float h = 2.0f * orthographicSize, w = h * aspect();
  // view -> viewport -> pixels, y turned down.
  glm::mat4 m(1.0f);
  m[0][0] = r.w / w;
  m[1][1] = -r.h / h;
  m[3][0] = r.x + 0.5f * r.w;
  // Screen y counts up from the bottom, target pixels down from the top. For a full 600-high
  // target the view's top edge maps to 0.
  m[3][1] = t.y - (r.y + 0.5f * r.h);
  return m * WorldToView();
}

void Camera::Render() {
  if (system_) system_->RenderCamera(*this);
}

void Camera::AddPostRenderListener(std::function<void(Camera&)> listener, Object* owner) {
  // hasOwner tells a listener whose owner has died from one that never had an owner.
  postRender_.push_back(Listener{std::move(listener), Handle<Object>(owner), owner != nullptr});
}

void Camera::RaisePostRender() {
  // Listeners may add listeners: call the list as it is now.
  const std::size_t n = postRender_.size();
  for (std::size_t i = 0; i < n && i < postRender_.size(); ++i) {
    if (postRender_[i].hasOwner && !postRender_[i].owner) continue;
    // Called through a copy, because a listener that adds another may reallocate the list and
    // destroy the function while it runs.
    auto call = postRender_[i].call;
    call(*this);
  }
  // Dead owners' entries go only after the loop, so its indices stay true.
  postRender_.erase(std::remove_if(postRender_.begin(), postRender_.end(),
                                   [](const Listener& l) { return l.hasOwner && !l.owner; }),
                    postRender_.end());
}

}  // namespace engine
