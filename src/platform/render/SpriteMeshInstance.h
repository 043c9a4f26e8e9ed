#pragma once
// A sprite drawn as a mesh of the sprite-mesh facility: the sprite's quad (or a mesh of its own)
// with a colour and a material whose texture offset scrolls and wraps.
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteMeshInstance : public Renderer {
 public:
  SpritePtr sprite;
  glm::vec4 color{1.0f};
  MeshPtr mesh;  // optional: local vertices in world units, UVs over the sprite's texture

  // Size of what it draws, in world units, before the transform's scale.
  glm::vec2 meshSize() const;

  Bounds2 bounds() override;
  void PrepareFrame() override;
  void Draw(DrawContext& context) override;

 private:
  std::vector<glm::vec3> world_;
  std::vector<glm::vec2> pixels_;
  MeshCheck meshCheck_;
};

}  // namespace engine
