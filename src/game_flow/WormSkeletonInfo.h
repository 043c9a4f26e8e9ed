#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace quimbly {

// One remembered dead worm (or cut-off piece of tail): its bones as they lay, and where it lay.
struct WormSkeletonInfo {
  std::vector<glm::vec3> bonesPositions;  // world positions, head first
  std::vector<glm::quat> bonesRotations;  // same order
  std::string deathModuleID;              // "safe<level>" for safe modules
  glm::vec2 positionRelativeToLevelModule{0.0f};
  bool wholeSkeleton = false;  // a whole worm with its head, not a cut-off piece
  bool spawned = false;        // already laid out in this run
};

}  // namespace quimbly
