/*
 * Turns a worm's bones into a record and later lays that record out as a skeleton object.
 * PrepairWormSkeleton holds handles to the bones; AddWormSkeletonInfoToList reads their places at
 * once for a cut-off piece, or at the next restart for a death. SpawnSkeletonsInThisModule picks
 * records by module identifier and hands their bones to a WormSkeletonGenerator. The spawned flag
 * keeps a record from showing twice in a run.
 */
#include "game_flow/WormSkeletonMemorials.h"

#include "game_flow/GameManager.h"
#include "game_flow/WormSkeletonGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace quimbly {

namespace {
// A newer death closer than this to an older one of the same module takes its place.
constexpr float SKELETON_REWRITE_DISTANCE = 1.0f;

engine::Handle<WormSkeletonMemorials> instanceCache;
}  // namespace

WormSkeletonMemorials* WormSkeletonMemorials::Instance() { return engine::FindInstance(instanceCache); }

void WormSkeletonMemorials::SubscribeTo(GameManager& manager) {
  // Recorded before the old worm disappears; then every record may show again in the new run.
  manager.GameRestartedAddListener([this] { AddWormSkeletonInfoToList(true); }, this);
  manager.GameRestartedAddListener(this, &WormSkeletonMemorials::ResetWormSkeletonsInfos);
}

void WormSkeletonMemorials::PrepairWormSkeleton(const std::vector<engine::Transform*>& bones, glm::vec2 position,
                                                bool instantAdding) {
  // One preparation is held at a time: a new one replaces whatever was still waiting. Handles are
  // kept instead of the raw pointers so that a bone destroyed before the recording can be noticed.
  wormSkeletonBonesTransforms.clear();
  for (engine::Transform* bone : bones)
    if (bone) wormSkeletonBonesTransforms.emplace_back(&bone->gameObject());
  wormSkeletonPosition = position;
  if (instantAdding) AddWormSkeletonInfoToList(false);
}

// The empty bone list is what cancels the recording, since AddWormSkeletonInfoToList returns at
// once when it finds none.
void WormSkeletonMemorials::RewindWormSkeletonPreparations() {
  wormSkeletonBonesTransforms.clear();
  wormSkeletonPosition = glm::vec2(0.0f);
}

void WormSkeletonMemorials::UpdateLevelModuleWhereWormIs(const std::string& levelModuleID,
                                                         glm::vec2 levelModulePosition) {
  // Read only when a record is made, so a record belongs to the module reported last before that,
  // not to the one current at the preparation.
  moduleIDWhereWormIs = levelModuleID;
  positionOfModuleWhereWormIs = levelModulePosition;
}

int WormSkeletonMemorials::GetSkeletonInfoIndexToRewrite(const std::string& moduleID, glm::vec2 relativePosition) const {
  for (std::size_t i = 0; i < wormSkeletonsInfos.size(); ++i) {
    const WormSkeletonInfo& info = wormSkeletonsInfos[i];
    // The limit itself is outside: with a record at (2, 0), a death at (2.5, 0.5) is about 0.71
    // away and matches, while one at (3, 0) is exactly 1 away and does not.
    if (info.deathModuleID == moduleID &&
        glm::length(info.positionRelativeToLevelModule - relativePosition) < SKELETON_REWRITE_DISTANCE)
      return static_cast<int>(i);
  }
  return -1;
}

void WormSkeletonMemorials::AddWormSkeletonInfoToList(bool wholeSkeleton) {
  if (wormSkeletonBonesTransforms.empty()) return;
  WormSkeletonInfo info;
  for (const auto& bone : wormSkeletonBonesTransforms) {
    if (!bone) continue;  // a bone already gone cannot be recorded
    info.bonesPositions.push_back(bone->transform().position());
    info.bonesRotations.push_back(bone->transform().rotation());
  }
  info.deathModuleID = moduleIDWhereWormIs;
  // Relative to the module, so the place holds wherever the module appears next: a death at (12,
  // 3) in a module at (10, 0) gives (2, 3), and with the module at (50, 0) the skeleton object
  // goes to (52, 3).
  info.positionRelativeToLevelModule = wormSkeletonPosition - positionOfModuleWhereWormIs;
  info.wholeSkeleton = wholeSkeleton;
  // Cleared before the size check, so a chain too short to keep is used up as well and a second
  // call records nothing.
  wormSkeletonBonesTransforms.clear();
  // Fewer than two bones cannot be laid out (head and tail are separate pieces).
  if (info.bonesPositions.size() < 2) return;

  const int index = GetSkeletonInfoIndexToRewrite(info.deathModuleID, info.positionRelativeToLevelModule);
  // The replacement comes with its spawned flag false, so it can be laid out even if the older
  // record was already shown.
  if (index >= 0) wormSkeletonsInfos[static_cast<std::size_t>(index)] = std::move(info);
  else wormSkeletonsInfos.push_back(std::move(info));
}

void WormSkeletonMemorials::SpawnSkeletonsInThisModule(const std::string& moduleID, glm::vec2 modulePosition,
                                                       engine::Transform* module) {
  // Taken by reference, because the flag set below must stay in the stored record.
  for (WormSkeletonInfo& info : wormSkeletonsInfos) {
    if (info.spawned || info.deathModuleID != moduleID) continue;
    SpawnWormSkeleton(info.bonesPositions, info.bonesRotations, modulePosition + info.positionRelativeToLevelModule,
                      module, info.wholeSkeleton);
    info.spawned = true;
  }
}

engine::GameObject* WormSkeletonMemorials::SpawnWormSkeleton(const std::vector<glm::vec3>& positions,
                                                             const std::vector<glm::quat>& rotations,
                                                             glm::vec2 worldPosition, engine::Transform* parent,
                                                             bool wholeSkeleton) {
  engine::GameObject* skeleton =
      scene().Instantiate(skeletonTemplate, {worldPosition.x, worldPosition.y, 0.0f},
                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
  WormSkeletonGenerator* generator = skeleton->GetComponent<WormSkeletonGenerator>();
  if (!generator) generator = skeleton->AddComponent<WormSkeletonGenerator>();
  // Must be set before the next call, which builds the pieces at once and reads it to decide on
  // the head.
  generator->wholeSkeleton = wholeSkeleton;
  generator->SetWormBonesPositionRotation(positions, rotations);
  return skeleton;
}

void WormSkeletonMemorials::ResetWormSkeletonsInfos() {
  for (WormSkeletonInfo& info : wormSkeletonsInfos) info.spawned = false;
}

}  // namespace quimbly
