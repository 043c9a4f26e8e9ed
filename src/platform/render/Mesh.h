#pragma once
// Triangles with UVs, optional vertex colours, up to two bone weights per vertex and bind poses.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct BoneWeight {
  int boneIndex0 = 0;
  int boneIndex1 = 0;
  float weight0 = 1.0f;
  float weight1 = 0.0f;
};

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
 public:
  static MeshPtr Create() { return std::make_shared<Mesh>(); }

  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uv;          // one per vertex; (0, 0) is the texture's bottom-left
  std::vector<glm::vec4> colors;      // optional, one per vertex
  std::vector<BoneWeight> boneWeights;  // empty, or one per vertex
  std::vector<glm::mat4> bindposes;     // one per bone: world-to-bone at bind time x mesh-to-world

  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int count);
  // Triangles of one submesh (indices into vertices, three per triangle).
  void SetTriangles(std::vector<int> triangles, int submesh = 0);
  const std::vector<int>& GetTriangles(int submesh = 0) const;
  // All triangles of submesh 0 (the common one-submesh case).
  const std::vector<int>& triangles() const { return GetTriangles(0); }

  void Clear();
  // Local bounds of the vertices.
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }
  void RecalculateBounds();

  // Checks indices and array sizes; false (and `error`) for a mesh that cannot be drawn safely.
  bool Validate(std::string* error = nullptr) const;

  // Bumped by SetTriangles/Clear/RecalculateBounds; renderers re-validate when it changes.
  unsigned version() const { return version_; }
  // Unique per mesh object for the life of the program.
  std::uint64_t id() const { return id_; }
  void MarkChanged() { ++version_; }

 private:
  std::vector<std::vector<int>> submeshes_{1};
  glm::vec3 boundsMin_{0.0f};
  glm::vec3 boundsMax_{0.0f};
  unsigned version_ = 0;
  std::uint64_t id_ = NextId();
  static std::uint64_t NextId();
};

// A quad of `size` world units around `pivot` (0..1 from bottom-left), UVs 0..1.
MeshPtr MakeQuadMesh(glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f));

}  // namespace engine
