#pragma once
// Base of everything a camera draws: sorting, materials, mask interaction, visibility.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/render/Bounds2.h"
#include "platform/render/Material.h"

namespace engine {

class DrawContext;
class RenderSystem;

enum class SpriteMaskInteraction : std::uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

class Renderer : public Component {
 public:
  int sortingLayerID = 0;  // lower layers draw first
  int sortingOrder = 0;    // within a layer, lower orders draw first
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // Materials; a mesh with fewer submeshes than materials draws its last submesh again with each
  // extra material.
  std::vector<MaterialPtr> materials;
  MaterialPtr material() const { return materials.empty() ? nullptr : materials[0]; }
  void SetMaterial(MaterialPtr m);

  // Whether a camera saw it last frame (OnBecameVisible / OnBecameInvisible follow this).
  bool isVisible() const { return visible_; }

  // World bounds as drawn this frame (after PrepareFrame).
  virtual Bounds2 bounds() = 0;
  // Once per frame before visibility and drawing (skinning, particle geometry...).
  virtual void PrepareFrame() {}
  virtual void Draw(DrawContext& context) = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
  std::uint64_t serial_ = 0;
  long preparedFrame_ = -1;
  bool visible_ = false;
};

}  // namespace engine
