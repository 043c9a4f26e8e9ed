#include "game_flow/WormSkeletonGenerator.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace quimbly {

void WormSkeletonGenerator::SetWormBonesPositionRotation(const std::vector<glm::vec3>& positions,
                                                         const std::vector<glm::quat>& rotations) {
  bonesPositions = positions;
  bonesRotations = rotations;
  GenerateSkeleton();
}

void WormSkeletonGenerator::GenerateSkeleton() {
  const std::size_t n = std::min(bonesPositions.size(), bonesRotations.size());
  if (n < 2) return;
  // The head and tail art lie across the chain; the bones lie along it.
  const glm::quat quarterTurn = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
  const float baseY = transform().position().y;
  for (std::size_t i = 0; i < n; ++i) {
    // The horizontal places stay where the worm lay; the vertical shape follows the generator.
    const glm::vec3 at{bonesPositions[i].x, baseY + (bonesPositions[i].y - bonesPositions[0].y), bonesPositions[i].z};
    const engine::Template* piece = &wormBone;
    glm::quat rotation = bonesRotations[i];
    if (i == 0 && wholeSkeleton) {
      piece = &wormHead;
      rotation = rotation * quarterTurn;
    } else if (i == n - 1) {
      piece = &wormTail;
      rotation = rotation * quarterTurn;
    }
    scene().Instantiate(*piece, at, rotation, &transform());
    ++pieceCount;
  }
}

}  // namespace quimbly
