/*
 * Runs the spring pass of the worm's bones from LateUpdate and passes tip resets and extra angles
 * on to them. Each operation calls SyncHandles before it walks the handles in list order, so a
 * bone destroyed since the list last changed is skipped.
 */
#include "worm/SpringManager.h"

#include "worm/SpringBone.h"
#include "worm/WormMeshGenerator.h"

namespace quimbly {

void SpringManager::Awake() {
  const std::size_t room = WormMeshGenerator::MAX_BONES;
  springBones.reserve(room);
  syncedBones.reserve(room);
  handles.reserve(room);
}

void SpringManager::SyncHandles() {
  // Only addresses are compared and no bone is read, so this works even when a listed bone is
  // already gone.
  if (syncedBones == springBones) return;
  // Whoever replaces the list hands over live bones; from then on the handles tell.
  syncedBones.assign(springBones.begin(), springBones.end());
  handles.clear();
  for (SpringBone* bone : springBones) handles.emplace_back(bone);
}

void SpringManager::LateUpdate() {
  if (dynamicRatio == 0.0f) return;
  SyncHandles();
  for (const engine::Handle<SpringBone>& handle : handles) {
    SpringBone* bone = handle.Get();
    if (bone && dynamicRatio > bone->threshold) bone->UpdateSpring();
  }
}

void SpringManager::UpdateAllBonesTransforms() {
  SyncHandles();
  for (const engine::Handle<SpringBone>& handle : handles)
    if (SpringBone* bone = handle.Get()) bone->ForceUpdate();
}

void SpringManager::SetBonesAdditionalAngle(glm::vec3 degrees) {
  SyncHandles();
  for (const engine::Handle<SpringBone>& handle : handles)
    if (SpringBone* bone = handle.Get()) bone->SetAdditionalAngle(degrees);
}

}  // namespace quimbly
