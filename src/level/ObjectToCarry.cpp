/*
 * Takes a prize from pickup to drop. A trigger hit ties it to the worm, after which LateUpdate
 * moves it bone by bone toward the tail, and Drop ends the ride for good. MoveToTail starts one
 * slide at a time, and both the end of a slide and the growth listener call it again, so the prize
 * catches up with a tail that grew meanwhile. The carried flag gates the movement, while listener
 * tokens record what has to be unhooked.
 */
#include "level/ObjectToCarry.h"

#include <algorithm>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "level/Obstacle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "worm/SpringBone.h"
#include "worm/WormController.h"
#include "worm/WormMeshGenerator.h"

namespace quimbly {

// One event shared by all prizes, created on the first call.
engine::Event<>& ObjectToCarry::PrizeCollected() {
  static engine::Event<> event;
  return event;
}

void ObjectToCarry::OnTriggerEnter2D(engine::Collider2D& other) {
  // Neither flag is cleared here, so a dropped prize cannot be picked up again.
  if (colliderTriggered || dropped || other.gameObject().tag != Obstacle::PLAYER_TAG) return;
  WormMeshGenerator* generator = nullptr;
  for (engine::Transform* t = &other.transform(); t && !generator; t = t->parent())
    generator = t->gameObject().GetComponent<WormMeshGenerator>();
  if (!generator) return;
  // Set only once a generator is found: a tagged collider without one above it leaves the prize
  // free to be taken later.
  colliderTriggered = true;
  TieToWorm(*generator);
}

void ObjectToCarry::TieToWorm(WormMeshGenerator& generator) {
  if (engine::GameObject* part = animatedPart.Get()) scene().Destroy(part);
  wormMeshGenerator = &generator;
  if (auto* worm = generator.gameObject().GetComponent<WormController>()) worm->EggPickedUp();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::EggOnLevel);
  if (engine::GameObject* s = shadow.Get()) s->SetActive(false);
  carried = true;
  // Out of its module, which goes once the worm has passed it; it rides the worm from now on.
  transform().SetParent(nullptr, true);
  currentBoneIndex = 1;
  RideBone(BoneAt(1), false);
  // Subscribed while carried; Drop and OnDestroy both take the listener off again.
  growToken = generator.BoneGrowingCompleteAddListener([this] { MoveToNewTailBone(); }, this);
  MoveToTail();
}

SpringBone* ObjectToCarry::BoneAt(int index) const {
  WormMeshGenerator* generator = wormMeshGenerator.Get();
  if (!generator) return nullptr;
  const auto& bones = generator->SpringBones();
  if (index < 0 || index >= static_cast<int>(bones.size())) return nullptr;
  return bones[static_cast<std::size_t>(index)];
}

void ObjectToCarry::RideBone(SpringBone* bone, bool keepWorldPosition) {
  carrierBone = bone;
  if (!bone) return;
  // The start offset has to be taken before FollowBone moves the transform, or the slide would
  // begin at the wrong place.
  slideFrom = keepWorldPosition ? bone->transform().InverseTransformPoint(transform().position()) : glm::vec3(0.0f);
  slideTime = 0.0f;
  FollowBone();
}

// Starts the slide to the next bone, or stops at the last one. With 5 bones a prize on index 1
// slides to 2, 3 and 4, which takes three slides or about 0.6 s. During a slide currentBoneIndex
// still names the bone left behind, while carrierBone is already the next.
void ObjectToCarry::MoveToTail() {
  WormMeshGenerator* generator = wormMeshGenerator.Get();
  if (!carried || !generator) return;
  const int boneCount = static_cast<int>(generator->SpringBones().size());
  if (currentBoneIndex >= boneCount - 1) {
    sliding = false;
    return;
  }
  RideBone(BoneAt(currentBoneIndex + 1), true);
  // Set after RideBone, whose FollowBone puts the prize right on the bone; the next FollowBone
  // then places it from slideFrom.
  sliding = true;
}

void ObjectToCarry::LateUpdate() {
  if (!carried) return;
  // StopWatchingTipBone clears handle and token together, so an empty handle with a live token
  // means the watched bone has vanished.
  if (watchedBone.Get() == nullptr && watchToken) {
    Drop();
    return;
  }
  if (watchedBone && TipLost()) {
    Drop();
    return;
  }
  if (carrierBone && !CarrierOnWorm()) {
    Drop();
    return;
  }
  if (sliding) {
    slideTime += engine::Time::deltaTime();
    if (slideTime >= SLIDE_TIME - 1e-4f) {  // frame times add up a little short
      sliding = false;
      slideFrom = glm::vec3(0.0f);
      ++currentBoneIndex;
      MoveToTail();
    }
  }
  FollowBone();
}

bool ObjectToCarry::CarrierOnWorm() const {
  SpringBone* bone = carrierBone.Get();
  WormMeshGenerator* generator = wormMeshGenerator.Get();
  if (!bone || !generator || bone->gameObject().IsDestroying()) return false;
  const auto& bones = generator->SpringBones();
  return std::find(bones.begin(), bones.end(), bone) != bones.end();
}

// The offset shrinks in the bone's own space, so the slide follows a moving bone: at slideTime
// 0.05 t is 0.25 and three quarters of slideFrom remain. The prize keeps its own z.
void ObjectToCarry::FollowBone() {
  SpringBone* bone = carrierBone.Get();
  if (!bone) return;
  const float t = sliding ? std::min(slideTime / SLIDE_TIME, 1.0f) : 1.0f;  // linear
  const glm::vec3 offset = slideFrom * (1.0f - t);
  glm::vec3 world = bone->transform().TransformPoint(offset);
  world.z = transform().position().z;
  transform().SetPosition(world);
}

// Also true when no bone is watched, which is why callers test watchedBone first.
bool ObjectToCarry::TipLost() const {
  SpringBone* bone = watchedBone.Get();
  if (!bone) return true;
  if (bone->gameObject().IsDestroying()) return true;
  WormMeshGenerator* generator = wormMeshGenerator.Get();
  if (!generator) return true;
  const auto& bones = generator->SpringBones();
  return std::find(bones.begin(), bones.end(), bone) == bones.end();
}

void ObjectToCarry::MoveToNewTailBone() {
  if (!carried) return;
  // A cut takes the old tip off the list at once (it goes at the end of the frame) and grows a
  // new segment: the prize is lost with the old tip, not handed to the new one.
  if (watchedBone && TipLost()) {
    Drop();
    return;
  }
  // A slide under way is left alone; when it ends, MoveToTail reads the new bone count.
  if (!sliding) MoveToTail();
  if (watchedBone) WatchTipBone();  // the watch moves from the old tip to the new one
}

void ObjectToCarry::WatchTipBone() {
  // Drops the old listener first, so that only the current tip can trigger Drop.
  StopWatchingTipBone();
  WormMeshGenerator* generator = wormMeshGenerator.Get();
  if (!generator || generator->SpringBones().empty()) return;
  SpringBone* tip = generator->SpringBones().back();
  watchedBone = tip;
  watchToken = tip->onDestroy.AddListener([this] { Drop(); }, this);
}

void ObjectToCarry::StopWatchingTipBone() {
  if (SpringBone* bone = watchedBone.Get()) bone->onDestroy.RemoveListener(watchToken);
  watchedBone.Reset();
  watchToken = {};
}

void ObjectToCarry::Drop() {
  // The tip's onDestroy and the checks in LateUpdate can report the same loss; only the first call
  // does anything.
  if (!carried) return;
  carried = false;
  dropped = true;
  sliding = false;
  StopWatchingTipBone();
  carrierBone.Reset();
  if (WormMeshGenerator* generator = wormMeshGenerator.Get()) generator->BoneGrowingCompleteRemoveListener(growToken);
  growToken = {};
  transform().SetParent(nullptr, true);
}

void ObjectToCarry::WatchLevelEnd(std::function<void()> collect) {
  // A new callback replaces the old one, whereas WatchRestart keeps its first.
  StopWatchingLevelEnd();
  if (GameManager* manager = GameManager::Instance()) levelEndToken = manager->LevelCompleteAddListener(std::move(collect), this);
}

void ObjectToCarry::StopWatchingLevelEnd() {
  if (GameManager* manager = GameManager::Instance(); manager && levelEndToken)
    manager->LevelCompleteRemoveListener(levelEndToken);
  levelEndToken = {};
}

void ObjectToCarry::WatchRestart(std::function<void()> destroy) {
  if (restartToken) return;
  if (GameManager* manager = GameManager::Instance()) restartToken = manager->GameRestartedAddListener(std::move(destroy), this);
}

void ObjectToCarry::StopWatchingHub() {
  StopWatchingLevelEnd();
  if (GameManager* manager = GameManager::Instance(); manager && restartToken)
    manager->GameRestartedRemoveListener(restartToken);
  restartToken = {};
}

// Drop leaves the level end and restart listeners in place, so they are removed here. The
// callbacks hold this object and must not outlive it.
void ObjectToCarry::OnDestroy() {
  StopWatchingHub();
  StopWatchingTipBone();
  if (WormMeshGenerator* generator = wormMeshGenerator.Get()) generator->BoneGrowingCompleteRemoveListener(growToken);
}

}  // namespace quimbly
