/*
 * Converts a corner of the main camera's viewport to world space and moves the object inwards from
 * it by half the sprite's size. Start does this once; Stick can be called again to place the
 * object for a changed view.
 */
#include "layout/StickToScreenEdge.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly {

void StickToScreenEdge::Start() { Stick(); }

void StickToScreenEdge::Stick() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
  // Without a renderer or valid bounds the size is zero and the object's own position lands on the
  // edge.
  const engine::Bounds2 bounds = spriteRenderer ? spriteRenderer->bounds() : engine::Bounds2{};
  const glm::vec2 size = bounds.valid ? bounds.max - bounds.min : glm::vec2(0.0f);
  const engine::Transform* parent = transform().parent();
  // Supplies the coordinate along the edge; an object without a parent keeps its own.
  const glm::vec3 parentPosition = parent ? parent->position() : transform().position();
  const float near = camera->nearClipPlane;
  glm::vec3 p;
  switch (edgeToStick) {
    case Edge::Top:
      p = camera->ViewportToWorldPoint({0.0f, 1.0f, near});
      // With the view's top at y = 5, a sprite 2 units tall goes to y = 4.
      transform().SetPosition({parentPosition.x, p.y - 0.5f * size.y, 0.0f});
      break;
    case Edge::Bottom:
      p = camera->ViewportToWorldPoint({0.0f, 0.0f, near});
      transform().SetPosition({parentPosition.x, p.y + 0.5f * size.y, 0.0f});
      break;
    case Edge::Left:
      p = camera->ViewportToWorldPoint({0.0f, 0.0f, near});
      transform().SetPosition({p.x + 0.5f * size.x, parentPosition.y, 0.0f});
      break;
    case Edge::Right:
      p = camera->ViewportToWorldPoint({1.0f, 0.0f, near});
      transform().SetPosition({p.x - 0.5f * size.x, parentPosition.y, 0.0f});
      break;
  }
}

}  // namespace quimbly
