#pragma once
// Steps the worm's spring bones once per frame, head first, while enabled. The worm's movement
// enables it only in physics steps in which the worm moves, so a standing worm keeps its shape.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quimbly {

class SpringBone;

class SpringManager : public engine::Component {
 public:
  float dynamicRatio = 1.0f;  // 0 rest pose, 1 fully aimed at the tips
  // Declared for the editor; no operation reads them.
  float stiffnessForce = 0.0f;
  float dragForce = 0.0f;
  // Head first; the mesh generator replaces it whenever bones are added or removed.
  std::vector<SpringBone*> springBones;

  void Awake() override;
  void LateUpdate() override;

  void UpdateAllBonesTransforms();
  void SetBonesAdditionalAngle(glm::vec3 degrees);

 private:
  // Handles of `springBones`, refreshed when the list is replaced, so that a bone destroyed
  // later is skipped instead of read.
  void SyncHandles();

  std::vector<SpringBone*> syncedBones;
  std::vector<engine::Handle<SpringBone>> handles;
};

}  // namespace quimbly
