#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace quimbly {

// Lays a skeleton out of bone pieces: a head (whole worms only), bones, and a tail piece.
class WormSkeletonGenerator : public engine::Component {
 public:
  engine::Template wormHead;
  engine::Template wormBone;
  engine::Template wormTail;
  bool wholeSkeleton = false;

  // Builds the pieces at once (a record always has at least two bones).
  void SetWormBonesPositionRotation(const std::vector<glm::vec3>& positions, const std::vector<glm::quat>& rotations);
  int PieceCount() const { return pieceCount; }

 private:
  void GenerateSkeleton();

  std::vector<glm::vec3> bonesPositions;
  std::vector<glm::quat> bonesRotations;
  int pieceCount = 0;
};

}  // namespace quimbly
