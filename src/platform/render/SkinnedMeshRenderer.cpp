/*
 * Computes world positions for a mesh's vertices on the CPU once per PrepareFrame, and bounds and
 * Draw then work from that buffer. PrepareFrame must therefore run first in a frame; changes to
 * the mesh or the bones show only after the next one.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawContext.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
  bones_.clear();
  bones_.reserve(bones.size());
  // The handle is kept beside the raw pointer so that later code can tell whether the object still
  // exists before it follows the pointer.
  for (Transform* t : bones)
    bones_.push_back(BoneRef{t, Handle<GameObject>(t ? &t->gameObject() : nullptr)});
}

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
  std::vector<Transform*> out;
  out.reserve(bones_.size());
  for (const BoneRef& b : bones_) out.push_back(b.object ? b.transform : nullptr);
  return out;
}

Bounds2 SkinnedMeshRenderer::bounds() {
  Bounds2 b;
  // Depth is ignored. With no skinned vertices the box stays as default-constructed.
  for (const glm::vec3& p : skinned_) b.Add({p.x, p.y});
  return b;
}

void SkinnedMeshRenderer::PrepareFrame() {
  // Cleared before the checks, so a missing or rejected mesh leaves no old vertices and Draw
  // returns early.
  skinned_.clear();
  if (!sharedMesh || !CheckMesh(*sharedMesh, meshCheck_, gameObject().name)) return;
  const Mesh& mesh = *sharedMesh;
  const glm::mat4 own = transform().localToWorldMatrix();
  const std::size_t n = mesh.vertices.size();
  skinned_.resize(n);
  // Without weights or bones the mesh moves rigidly with this object's own transform.
  if (mesh.boneWeights.empty() || bones_.empty()) {
    for (std::size_t i = 0; i < n; ++i) skinned_[i] = glm::vec3(own * glm::vec4(mesh.vertices[i], 1.0f));
    return;
  }
  boneMatrices_.resize(bones_.size());
  for (std::size_t b = 0; b < bones_.size(); ++b) {
    // A bone that is gone holds its vertices at the renderer, so the mesh stays drawable.
    const glm::mat4 bone = bones_[b].object ? bones_[b].transform->localToWorldMatrix() : own;
    const glm::mat4 bind = b < mesh.bindposes.size() ? mesh.bindposes[b] : glm::mat4(1.0f);
    // The bind pose applies first, taking the vertex into the bone's space, then the bone takes it
    // to the world.
    boneMatrices_[b] = bone * bind;
  }
  const int boneCount = static_cast<int>(bones_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const BoneWeight& w = mesh.boneWeights[i];
    const glm::vec4 v(mesh.vertices[i], 1.0f);
    const bool ok0 = w.boneIndex0 >= 0 && w.boneIndex0 < boneCount;
    const bool ok1 = w.boneIndex1 >= 0 && w.boneIndex1 < boneCount;
    // An index out of range loses its weight and the division below shares out the rest: weights
    // 0.6 and 0.2 with a bad second index become 0.6 and 0, then 1 and 0.
    float w0 = ok0 ? w.weight0 : 0.0f, w1 = ok1 ? w.weight1 : 0.0f;
    const float sum = w0 + w1;
    if (sum <= 1e-6f) {
      skinned_[i] = glm::vec3(own * v);
      continue;
    }
    w0 /= sum;
    w1 /= sum;
    // Index 0 only keeps the lookup in range when the first bone is invalid; its weight is 0 then,
    // so it adds nothing.
    glm::vec4 p = w0 * (boneMatrices_[static_cast<std::size_t>(ok0 ? w.boneIndex0 : 0)] * v);
    if (w1 > 0.0f) p += w1 * (boneMatrices_[static_cast<std::size_t>(w.boneIndex1)] * v);
    skinned_[i] = glm::vec3(p);
  }
}

void SkinnedMeshRenderer::Draw(DrawContext& context) {
  if (!sharedMesh || skinned_.empty()) return;
  DrawWorldMesh(context, *sharedMesh, skinned_, materials, color, pixels_);
}

}  // namespace engine
