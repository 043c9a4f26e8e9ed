/*
 * Moves a mesh's vertices to world space once per PrepareFrame, then draws them with each material
 * in turn. PrepareFrame must run before bounds and Draw, as both read the positions it stores. A
 * missing or invalid mesh leaves that list empty, which makes Draw do nothing.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/DrawContext.h"

namespace engine {

bool CheckMesh(const Mesh& mesh, MeshCheck& check, const std::string& who) {
  // The answer is kept for this id and version, so a broken mesh is logged once, not every frame.
  if (check.mesh == mesh.id() && check.version == mesh.version()) return check.ok;
  check.mesh = mesh.id();
  check.version = mesh.version();
  std::string error;
  check.ok = mesh.Validate(&error);
  if (!check.ok) Log::Error("Mesh of \"" + who + "\" cannot be drawn: " + error);
  return check.ok;
}

// The world positions must match the mesh's vertices one for one, since the submesh indices are
// used on them unchanged. The pixels vector is scratch space whose memory is reused between calls.
void DrawWorldMesh(DrawContext& context, const Mesh& mesh, const std::vector<glm::vec3>& world,
                   const std::vector<MaterialPtr>& materials, glm::vec4 color,
                   std::vector<glm::vec2>& pixels) {
  const std::size_t n = world.size();
  if (n == 0 || materials.empty()) return;
  pixels.resize(n);
  for (std::size_t i = 0; i < n; ++i) pixels[i] = context.WorldToPixel(world[i]);
  const bool hasColors = mesh.colors.size() == n;
  const bool hasUv = mesh.uv.size() == n;
  const int submeshes = mesh.subMeshCount();
  for (std::size_t m = 0; m < materials.size(); ++m) {
    const Material* material = materials[m].get();
    if (!material) continue;
    // With two submeshes and three materials, materials 1 and 2 both draw submesh 1, the later one
    // on top.
    const std::vector<int>& tris = mesh.GetTriangles(std::min(static_cast<int>(m), submeshes - 1));
    if (tris.empty()) continue;
    TexturePtr texture = material->ResolveTexture(context.textures);
    if (!texture && !material->texturePath.empty()) continue;  // missing file: reported by the cache
    // Begin clears the previous material's vertices and indices. All vertices are added for each
    // submesh because its indices count from the start of the whole mesh.
    auto& verts = context.Begin();
    for (std::size_t i = 0; i < n; ++i) {
      verts.push_back(DrawVertex{pixels[i], hasUv ? mesh.uv[i] : glm::vec2(0.0f),
                                 hasColors ? mesh.colors[i] * color : color});
    }
    auto& idx = context.indices();
    idx.insert(idx.end(), tris.begin(), tris.end());
    context.Submit(texture.get(), material, material->blend);
  }
}

Bounds2 MeshRenderer::bounds() {
  Bounds2 b;
  for (const glm::vec3& p : world_) b.Add({p.x, p.y});
  return b;
}

void MeshRenderer::PrepareFrame() {
  // Cleared before the checks, so positions from an earlier frame are not drawn for a mesh that
  // has since gone or failed.
  world_.clear();
  if (!mesh || !CheckMesh(*mesh, meshCheck_, gameObject().name)) return;
  const glm::mat4 m = transform().localToWorldMatrix();
  world_.resize(mesh->vertices.size());
  for (std::size_t i = 0; i < world_.size(); ++i) world_[i] = glm::vec3(m * glm::vec4(mesh->vertices[i], 1.0f));
}

void MeshRenderer::Draw(DrawContext& context) {
  if (!mesh || world_.empty()) return;
  DrawWorldMesh(context, *mesh, world_, materials, color, pixels_);
}

}  // namespace engine
