/*
 * Runs the shedding in stages: Start makes sure there is a segment to shed and lifts the worm, the
 * end of the lift starts ShakeAndShed, and that finishes in RemoveTail. The coroutine runs on the
 * generator, as this class is no component itself. isShedding is true from the lift until
 * RemoveTail ends; with a pinch mask, the mask's animation makes the cut after that.
 */
#include "worm/WormTailShedding.h"

#include <cstddef>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "worm/SpringBone.h"
#include "worm/SpringManager.h"
#include "worm/WormController.h"
#include "worm/WormLayer.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormShedTailMaskAnimation.h"

namespace quimbly {

namespace {
constexpr float SHED_LIFT = 2.7f;
constexpr float SHED_LIFT_DURATION = 0.5f;
constexpr int SHAKE_CYCLES = 3;
const glm::vec4 WHITE{1.0f};
const glm::vec3 UPRIGHT_ON_BONE{0.0f, 0.0f, 90.0f};
}  // namespace

void WormTailShedding::Start() {
  const int c = static_cast<int>(worm.SpringBones().size());
  const int nodes = worm.nodesCount;
  WormController* told = controller.Get();
  if (c < nodes + 1) {
    if (told) told->InvokeShedTailCreated(0, nullptr, nullptr, false, WHITE);
    return;
  }
  // The cut is made at index nodes + 1, so the chain needs nodes + 2 bones: with 5 nodes, 6 bones
  // grow to 7 and the one at index 6 comes off.
  if (c == nodes + 1) worm.AddNewWormNode(true, false);
  if (static_cast<int>(worm.SpringBones().size()) < nodes + 2) {
    // A full chain that cannot grow the one segment it would shed: there is no tail.
    if (told) told->InvokeShedTailCreated(0, nullptr, nullptr, false, WHITE);
    return;
  }
  worm.StraightenWorm();
  isShedding = true;
  engine::Transform& root = worm.transform();
  engine::TweenMoveY(root, root.position().y + SHED_LIFT, SHED_LIFT_DURATION).OnComplete([this] {
    worm.StartCoroutine(ShakeAndShed());
    if (SpringManager* springs = worm.GetSpringManager()) springs->UpdateAllBonesTransforms();
  });
}

engine::Routine WormTailShedding::ShakeAndShed() {
  static constexpr float SHAKE[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
  for (int cycle = 0; cycle < SHAKE_CYCLES; ++cycle)
    for (float direction : SHAKE) {
      // With equal frame times the offsets run -1, 0, 1, 0 steps, so each cycle ends where it
      // began; the 3 cycles take 12 frames.
      worm.transform().Translate({direction * engine::Time::deltaTime(), 0.0f, 0.0f}, true);
      co_await engine::NextFrame{};
    }
  RemoveTail();
}

void WormTailShedding::RemoveTail() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::TailRun);
  const std::vector<SpringBone*>& chain = worm.SpringBones();
  const std::size_t first = static_cast<std::size_t>(worm.nodesCount + 1);
  if (first >= chain.size() || !worm.shedTailMaskTemplate.build) {
    // Nothing to pinch off with: shed at once.
    if (first < chain.size()) {
      SpringBone* bone = chain[first];
      worm.CutOnCertainBone(bone, bone->transform().position(), true);
    }
    isShedding = false;
    return;
  }
  engine::Transform& bone = chain[first]->transform();
  engine::GameObject* go = worm.scene().Instantiate(worm.shedTailMaskTemplate, bone.position(), bone.rotation(), &bone);
  go->layer = WORM_LAYER;
  // The local values replace the pose given to Instantiate and put the mask on the bone's origin.
  go->transform().SetLocalPosition(glm::vec3(0.0f));
  go->transform().SetLocalEulerAngles(UPRIGHT_ON_BONE);
  // Setting this after Instantiate is in time, because Animate reads it once its sprites have been
  // shown.
  if (auto* animation = go->GetComponentInChildren<WormShedTailMaskAnimation>(true)) animation->generator = &worm;
  isShedding = false;
}

}  // namespace quimbly
