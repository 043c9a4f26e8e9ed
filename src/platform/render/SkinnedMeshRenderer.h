#pragma once
// A mesh skinned on the CPU to bone transforms: each vertex follows up to two bones by weight,
// through the mesh's bind poses. Skinned once per frame into a buffer that is kept.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer : public Renderer {
 public:
  MeshPtr sharedMesh;
  Transform* rootBone = nullptr;
  glm::vec4 color{1.0f};  // multiplies the materials' colours

  void SetBones(const std::vector<Transform*>& bones);
  // nullptr for bones whose object is gone.
  std::vector<Transform*> bones() const;
  int boneCount() const { return static_cast<int>(bones_.size()); }

  // Skinned world positions of the vertices (as of the last PrepareFrame).
  const std::vector<glm::vec3>& skinnedVertices() const { return skinned_; }

  Bounds2 bounds() override;
  void PrepareFrame() override;
  void Draw(DrawContext& context) override;

 private:
  struct BoneRef {
    Transform* transform;
    Handle<GameObject> object;
  };
  std::vector<BoneRef> bones_;
  std::vector<glm::mat4> boneMatrices_;
  std::vector<glm::vec3> skinned_;
  std::vector<glm::vec2> pixels_;
  MeshCheck meshCheck_;
};

}  // namespace engine
