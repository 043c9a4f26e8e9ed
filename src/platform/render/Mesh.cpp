/*
 * Stores and checks the triangle data that renderers draw. Changes made through the methods raise
 * a version number, which together with the mesh's id tells a renderer when to validate again. The
 * vertex arrays are public and can be edited without that, so such edits need RecalculateBounds or
 * MarkChanged afterwards.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <string>

namespace engine {

std::uint64_t Mesh::NextId() {
  // Ids start at 1, which leaves 0 free for a MeshCheck that has seen no mesh yet.
  static std::uint64_t next = 1;
  return next++;
}

void Mesh::SetSubMeshCount(int count) {
  // At least one submesh remains even for 0 or a negative count, because drawing picks the index
  // subMeshCount() - 1.
  submeshes_.resize(static_cast<std::size_t>(std::max(1, count)));
  ++version_;
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
  if (submesh < 0) return;
  if (static_cast<std::size_t>(submesh) >= submeshes_.size())
    submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
  submeshes_[static_cast<std::size_t>(submesh)] = std::move(triangles);
  // Bounds come from the vertices, so fill those before calling this. It also raises the version.
  RecalculateBounds();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
  // A shared empty list lets the function return a reference for a submesh that does not exist.
  static const std::vector<int> none;
  if (submesh < 0 || static_cast<std::size_t>(submesh) >= submeshes_.size()) return none;
  return submeshes_[static_cast<std::size_t>(submesh)];
}

void Mesh::Clear() {
  vertices.clear();
  uv.clear();
  colors.clear();
  boneWeights.clear();
  bindposes.clear();
  submeshes_.assign(1, {});
  boundsMin_ = boundsMax_ = glm::vec3(0.0f);
  // The version goes on rising instead of restarting, so a check made before the clear cannot
  // match again.
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
  } else {
    boundsMin_ = boundsMax_ = vertices[0];
    for (const glm::vec3& v : vertices) {
      boundsMin_ = glm::min(boundsMin_, v);
      boundsMax_ = glm::max(boundsMax_, v);
    }
  }
  ++version_;
}

// Stops at the first problem. The lengths of uv and colors are not tested here; DrawWorldMesh
// ignores either array when its length differs from the vertex count.
bool Mesh::Validate(std::string* error) const {
  const int n = static_cast<int>(vertices.size());
  for (std::size_t s = 0; s < submeshes_.size(); ++s) {
    const auto& tris = submeshes_[s];
    if (tris.size() % 3 != 0) {
      if (error) *error = "submesh " + std::to_string(s) + " has " + std::to_string(tris.size()) +
                          " indices, not a multiple of 3";
      return false;
    }
    for (int i : tris) {
      if (i < 0 || i >= n) {
        if (error) *error = "submesh " + std::to_string(s) + " uses vertex " + std::to_string(i) +
                            " of " + std::to_string(n);
        return false;
      }
    }
  }
  if (!boneWeights.empty() && boneWeights.size() != vertices.size()) {
    if (error) *error = std::to_string(boneWeights.size()) + " bone weights for " +
                        std::to_string(n) + " vertices";
    return false;
  }
  return true;
}

MeshPtr MakeQuadMesh(glm::vec2 size, glm::vec2 pivot) {
  MeshPtr m = Mesh::Create();
  // The pivot lands on the local origin: size (2, 4) with pivot (0.5, 0) gives x from -1 to 1 and
  // y from 0 to 4.
  const float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
  const float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
  m->vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->SetTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

}  // namespace engine
