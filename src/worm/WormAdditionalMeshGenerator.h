#pragma once
// The worm's outline: a second mesh on the body's bones, reaching 0.2 further out on each side
// and 0.15 beyond head and tail, drawn just above the body.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

namespace engine {
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace quimbly {

class WormAdditionalMeshGenerator : public engine::Component {
 public:
  static constexpr int SORTING_ORDER = 1;
  static constexpr glm::vec3 HORIZONTAL_OFFSET{0.2f, 0.0f, 0.0f};
  static constexpr glm::vec3 TOP_OFFSET{0.0f, 0.15f, 0.0f};

  // Scene data: the renderer it draws with (its own object's when unset).
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;

  void Awake() override;

  // Rebuilds the outline from the body's straight vertices, texture coordinates, triangles,
  // weights, bones and bind poses, and the indices of the body's last two rows of corners.
  void GenerateMesh(const std::vector<glm::vec3>& vertices, const std::vector<glm::vec2>& uv,
                    const std::vector<int>& triangles, const std::vector<engine::BoneWeight>& boneWeights,
                    const std::vector<engine::Transform*>& bones, const std::vector<glm::mat4>& bindPoses,
                    int bottomLeft, int bottomRight, int bottomCentre, int prevBottomLeft, int prevBottomRight);

  const engine::MeshPtr& mesh() const { return mesh_; }

 private:
  engine::MeshPtr mesh_;
};

}  // namespace quimbly
