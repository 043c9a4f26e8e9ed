/*
 * Draws a sprite as a plain quad or through a mesh of its own. PrepareFrame turns the local
 * corners or vertices into world points, which bounds and the mesh path of Draw then read, so it
 * has to run before them whenever the transform or shape changes. The quad path of Draw reads the
 * transform afresh instead.
 */
#include "platform/render/SpriteMeshInstance.h"

#include "platform/core/GameObject.h"
#include "platform/render/DrawContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

glm::vec2 SpriteMeshInstance::meshSize() const {
  if (mesh) return glm::vec2(mesh->boundsMax() - mesh->boundsMin());
  return sprite ? sprite->worldSize() : glm::vec2(0.0f);
}

void SpriteMeshInstance::PrepareFrame() {
  world_.clear();
  const glm::mat4 m = transform().localToWorldMatrix();
  if (mesh) {
    // A mesh that fails the check leaves world_ empty, so bounds adds no points and Draw stops
    // before it reads the triangles.
    if (!CheckMesh(*mesh, meshCheck_, gameObject().name)) return;
    world_.resize(mesh->vertices.size());
    for (std::size_t i = 0; i < world_.size(); ++i) world_[i] = glm::vec3(m * glm::vec4(mesh->vertices[i], 1.0f));
  } else if (sprite && sprite->valid()) {
    const glm::vec2 size = sprite->worldSize(), pivot = sprite->pivot();
    // The pivot is a fraction of the size: a width of 2 with pivot 0.25 spans x from -0.5 to 1.5.
    const float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
    for (glm::vec3 p : {glm::vec3(x0, y0, 0), glm::vec3(x1, y0, 0), glm::vec3(x1, y1, 0), glm::vec3(x0, y1, 0)})
      world_.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
  }
}

Bounds2 SpriteMeshInstance::bounds() {
  Bounds2 b;
  for (const glm::vec3& p : world_) b.Add({p.x, p.y});
  return b;
}

void SpriteMeshInstance::Draw(DrawContext& context) {
  if (!sprite) return;
  const Material* material = materials.empty() ? nullptr : materials[0].get();
  if (!mesh) {
    DrawSpriteQuad(context, *sprite, transform().localToWorldMatrix(), color, false, false, material);
    return;
  }
  if (world_.empty()) return;
  RectF src;
  TexturePtr texture = sprite->TextureFor(
      context.textures, SpritePixelScale(context, *sprite, transform().localToWorldMatrix()), &src);
  if (!texture) return;
  pixels_.resize(world_.size());
  auto& verts = context.Begin();
  // Without exactly one UV per vertex, uv is not indexed and every vertex gets (0, 0).
  const bool hasUv = mesh->uv.size() == world_.size();
  for (std::size_t i = 0; i < world_.size(); ++i)
    verts.push_back(DrawVertex{context.WorldToPixel(world_[i]), hasUv ? mesh->uv[i] : glm::vec2(0.0f), color});
  auto& idx = context.indices();
  const auto& tris = mesh->GetTriangles(0);
  idx.insert(idx.end(), tris.begin(), tris.end());
  context.Submit(texture.get(), material, material ? material->blend : BlendMode::Alpha);
}

}  // namespace engine
