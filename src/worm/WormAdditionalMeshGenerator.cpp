/*
 * Builds the outline mesh by pushing the body's vertices outward while keeping their count and
 * order, so the body's triangles and bone weights fit it unchanged. GenerateMesh places the head
 * vertices first, lays the other rows out from them, then sets the texture coordinates of the caps
 * and hands the mesh to the renderer found in Awake.
 */
#include "worm/WormAdditionalMeshGenerator.h"

#include "platform/core/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace quimbly {

namespace {
// Rows of the outline's caps in its texture.
constexpr float HEAD_CENTRE_V = 0.9f;
constexpr float FIRST_ROW_V = 0.8f;
constexpr float LAST_ROW_V = 0.2f;
constexpr float TAIL_CENTRE_V = 0.1f;

// An index outside the list is ignored, so a row the body does not have can be passed as -1.
void SetUv(std::vector<glm::vec2>& uv, int index, glm::vec2 value) {
  if (index >= 0 && index < static_cast<int>(uv.size())) uv[static_cast<std::size_t>(index)] = value;
}
}  // namespace

void WormAdditionalMeshGenerator::Awake() {
  if (!skinnedMeshRenderer) skinnedMeshRenderer = gameObject().GetComponent<engine::SkinnedMeshRenderer>();
  if (engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get()) renderer->sortingOrder = SORTING_ORDER;
}

void WormAdditionalMeshGenerator::GenerateMesh(
    const std::vector<glm::vec3>& vertices, const std::vector<glm::vec2>& uv, const std::vector<int>& triangles,
    const std::vector<engine::BoneWeight>& boneWeights, const std::vector<engine::Transform*>& bones,
    const std::vector<glm::mat4>& bindPoses, int bottomLeft, int bottomRight, int bottomCentre, int prevBottomLeft,
    int prevBottomRight) {
  // The head segment alone has five vertices; anything shorter is not a worm.
  if (vertices.size() < 5 || bones.empty()) return;
  engine::MeshPtr mesh = engine::Mesh::Create();
  std::vector<glm::vec3>& out = mesh->vertices;
  out = vertices;

  out[0] += TOP_OFFSET - HORIZONTAL_OFFSET;
  out[3] += TOP_OFFSET + HORIZONTAL_OFFSET;
  out[4] += TOP_OFFSET;
  // Each row steps a little further than a segment, so that the outline also reaches 0.15
  // beyond the tail.
  const float boneCount = static_cast<float>(bones.size());
  // With 6 bones the step is 0.3 / 6 + 0.5 = 0.55. The sixth row then lies 3.3 below a top raised
  // by 0.15, which is 3.15 below the body's top, where six steps of 0.5 reach 3.0.
  const glm::vec3 step{0.0f, 2.0f * TOP_OFFSET.y / boneCount + 0.5f, 0.0f};
  float left = 0.0f, right = 0.0f, centre = 0.0f;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (i == 0 || i == 3 || i == 4) continue;
    // The sign of x sorts a vertex into the left, right or centre column, and each column counts
    // its own rows. The input must therefore be the straight pose, listed from head to tail.
    const float x = vertices[i].x;
    if (x < 0.0f)
      out[i] = out[0] - step * (left += 1.0f);
    else if (x > 0.0f)
      out[i] = out[3] - step * (right += 1.0f);
    else
      out[i] = out[4] - step * (centre += 1.0f);
  }

  mesh->uv = uv;
  // The list is padded to one entry per vertex, since a shorter one would not match the mesh.
  mesh->uv.resize(out.size());
  SetUv(mesh->uv, 0, {0.0f, 1.0f});
  SetUv(mesh->uv, 3, {1.0f, 1.0f});
  SetUv(mesh->uv, 4, {0.5f, HEAD_CENTRE_V});
  SetUv(mesh->uv, 1, {0.0f, FIRST_ROW_V});
  SetUv(mesh->uv, 2, {1.0f, FIRST_ROW_V});
  // The tail rows are written after the head rows, so on a short body where an index occurs in
  // both, the tail's value stays.
  SetUv(mesh->uv, bottomLeft, {0.0f, 0.0f});
  SetUv(mesh->uv, bottomRight, {1.0f, 0.0f});
  SetUv(mesh->uv, bottomCentre, {0.5f, TAIL_CENTRE_V});
  SetUv(mesh->uv, prevBottomLeft, {0.0f, LAST_ROW_V});
  SetUv(mesh->uv, prevBottomRight, {1.0f, LAST_ROW_V});

  mesh->boneWeights = boneWeights;
  mesh->bindposes = bindPoses;
  mesh->SetTriangles(triangles);
  mesh_ = mesh;

  if (engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get()) {
    renderer->sharedMesh = mesh;
    renderer->SetBones(bones);
    renderer->sortingOrder = SORTING_ORDER;
  }
}

}  // namespace quimbly
