#pragma once
// Draws a sprite at its transform: colour, flips, sorting, an optional material (shader floats).
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode : std::uint8_t { Simple };

class SpriteRenderer : public Renderer {
 public:
  SpritePtr sprite;
  glm::vec4 color{1.0f};
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;

  // The sprite's corners in world space (bottom-left, bottom-right, top-right, top-left).
  void WorldCorners(glm::vec3 out[4]) const;

  Bounds2 bounds() override;
  void Draw(DrawContext& context) override;
};

// Draws `sprite` with the given local-to-world matrix (shared by sprite renderers, masks and
// sprite-mesh instances). `texture` and `src` replace the sprite's own picture when given.
void DrawSpriteQuad(DrawContext& context, const Sprite& sprite, const glm::mat4& localToWorld,
                    glm::vec4 color, bool flipX, bool flipY, const Material* material,
                    const Texture* texture = nullptr, const RectF* src = nullptr);
// How many source pixels of the sprite one output pixel covers, for rasterising SVGs.
float SpritePixelScale(const DrawContext& context, const Sprite& sprite, const glm::mat4& localToWorld);

}  // namespace engine
