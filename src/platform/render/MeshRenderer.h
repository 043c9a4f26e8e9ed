#pragma once
// Draws a mesh at its transform with one material per submesh.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

// The last mesh (and version of it) a renderer checked, and the answer.
struct MeshCheck {
  std::uint64_t mesh = 0;
  unsigned version = 0;
  bool ok = false;
};

class MeshRenderer : public Renderer {
 public:
  MeshPtr mesh;
  glm::vec4 color{1.0f};  // multiplies the materials' colours

  Bounds2 bounds() override;
  void PrepareFrame() override;
  void Draw(DrawContext& context) override;

 private:
  std::vector<glm::vec3> world_;
  std::vector<glm::vec2> pixels_;
  MeshCheck meshCheck_;
};

// Shared by the mesh renderers: draws `mesh` whose vertices are already in world space.
// Each material draws its submesh (the last one for materials beyond the submesh count).
void DrawWorldMesh(DrawContext& context, const Mesh& mesh, const std::vector<glm::vec3>& world,
                   const std::vector<MaterialPtr>& materials, glm::vec4 color,
                   std::vector<glm::vec2>& pixels);
// Checks the mesh when its version changed; logs once per failure with `who` in the text.
bool CheckMesh(const Mesh& mesh, MeshCheck& check, const std::string& who);

}  // namespace engine
