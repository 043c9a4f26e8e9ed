#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game_flow/WormSkeletonInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace engine {
class Transform;
}

namespace quimbly {

class GameManager;

// Remembers, for the life of the process, where worms died or lost a piece of tail, and lays
// their skeletons again whenever a module with the same identifier is spawned. Nothing is saved.
class WormSkeletonMemorials : public engine::Component {
 public:
  static WormSkeletonMemorials* Instance();

  // The skeleton object: built with a WormSkeletonGenerator whose piece templates are filled.
  engine::Template skeletonTemplate;

  // Records the finished run's worm at each restart, then shows every record again.
  void SubscribeTo(GameManager& manager);

  // A death (not recorded until the restart, so a revive can undo it) or a cut-off piece (instant).
  void PrepairWormSkeleton(const std::vector<engine::Transform*>& bones, glm::vec2 position, bool instantAdding);
  void RewindWormSkeletonPreparations();
  void AddWormSkeletonInfoToList(bool wholeSkeleton);
  void ResetWormSkeletonsInfos();
  // The module the worm has just entered (the level spawner tells it at each module's entry).
  void UpdateLevelModuleWhereWormIs(const std::string& levelModuleID, glm::vec2 levelModulePosition);
  // Lays the skeletons of this module identifier not yet shown in this run, as children of `module`.
  void SpawnSkeletonsInThisModule(const std::string& moduleID, glm::vec2 modulePosition, engine::Transform* module);
  engine::GameObject* SpawnWormSkeleton(const std::vector<glm::vec3>& positions, const std::vector<glm::quat>& rotations,
                                        glm::vec2 worldPosition, engine::Transform* parent, bool wholeSkeleton);
  int GetSkeletonInfoIndexToRewrite(const std::string& moduleID, glm::vec2 relativePosition) const;

  const std::vector<WormSkeletonInfo>& Infos() const { return wormSkeletonsInfos; }
  const std::string& ModuleIDWhereWormIs() const { return moduleIDWhereWormIs; }

 private:
  std::vector<engine::Handle<engine::GameObject>> wormSkeletonBonesTransforms;
  glm::vec2 wormSkeletonPosition{0.0f};
  std::vector<WormSkeletonInfo> wormSkeletonsInfos;
  std::string moduleIDWhereWormIs;
  glm::vec2 positionOfModuleWhereWormIs{0.0f};
};

}  // namespace quimbly
