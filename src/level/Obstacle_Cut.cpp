/*
 * Decides on trigger contact whether the worm dies or loses its tail. A body contact cancels a
 * waiting cut and goes to InfluenceWorm. A tail contact cuts at once or, with seekForHighestBone,
 * is listed and restarts a timer that cuts at the listed bone of least hierarchy depth; a bone
 * leaving the trigger can bring the cut forward. madeACut takes the result of the worm's Cut, and
 * once it is true further tail contacts are ignored.
 */
#include "level/Obstacle_Cut.h"

#include "game_flow/GameManager.h"
#include "layout/HierarchyDepth.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "worm/SpringBone.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
constexpr const char* PENDING_CUT = "CutHighestBone";

int Depth(const engine::Collider2D& collider) {
  return HierarchyDepth::GetHierarchyDepthOfTransform(&collider.gameObject().transform());
}
}  // namespace

void Obstacle_Cut::OnEnable() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  manager->GameStateChangedAddListener(this, &Obstacle_Cut::HandleGameStateChanged, true);
  subscribed = true;
}

void Obstacle_Cut::OnDisable() {
  // Set only when OnEnable found a manager; otherwise there is no listener to remove.
  if (!subscribed) return;
  subscribed = false;
  if (GameManager* manager = GameManager::Instance())
    manager->GameStateChangedRemoveListener(this, &Obstacle_Cut::HandleGameStateChanged);
}

void Obstacle_Cut::HandleGameStateChanged() {
  engine::Animator* anim = animator.Get();
  GameManager* manager = GameManager::Instance();
  if (!anim || !manager) return;
  const GameState state = manager->CurrentGameState();
  anim->speed = (state == GameState::Paused || state == GameState::Shop) ? 0.0f : 1.0f;
}

bool Obstacle_Cut::CutPending() const { return IsInvoking(PENDING_CUT); }

void Obstacle_Cut::CancelPendingCut() { CancelInvoke(PENDING_CUT); }

void Obstacle_Cut::StartPendingCut() { Invoke(PENDING_CUT, CUT_DELAY, [this] { CutHighestBone(); }); }

void Obstacle_Cut::OnTriggerEnter2D(engine::Collider2D& other) {
  if (IsPlayer(other)) {
    // The body: no tail cut any more, the worm dies (unless it is immortal).
    CancelPendingCut();
    GameManager* manager = GameManager::Instance();
    WormController* worm = manager ? WormOf(*manager) : nullptr;
    // The manager gave no worm, so it is looked up from the touched collider instead.
    if (!worm) worm = FindWormController(other);
    if (worm) InfluenceWorm(*worm);
    return;
  }
  if (!IsWormBone(other) || madeACut) return;
  if (!seekForHighestBone) {
    CutAt(other);
    return;
  }
  collidedBones.emplace_back(&other);
  CancelPendingCut();
  // Each entry starts the wait afresh: bones entering at 0.00 s, 0.10 s and 0.20 s, with none
  // leaving, give one cut at about 0.35 s.
  StartPendingCut();
}

void Obstacle_Cut::OnTriggerExit2D(engine::Collider2D& other) {
  if (!IsWormBone(other) || madeACut) return;
  const int leavingDepth = Depth(other);
  // A listed bone of smaller depth keeps the timer running, as it is the better place to cut. With
  // depths 5 and 7 listed, 7 leaving changes nothing, while 5 leaving cuts at 5 at once.
  for (const auto& listed : collidedBones)
    if (const engine::Collider2D* bone = listed.Get(); bone && Depth(*bone) < leavingDepth) return;
  CancelPendingCut();
  CutAt(other);
}

void Obstacle_Cut::CutHighestBone() {
  engine::Collider2D* highest = nullptr;
  int highestDepth = 0;
  for (const auto& listed : collidedBones) {
    engine::Collider2D* bone = listed.Get();
    // The list holds handles because a bone can be destroyed during the delay; such a bone is
    // passed over.
    if (!bone || bone->gameObject().IsDestroying()) continue;  // lost meanwhile
    const int depth = Depth(*bone);
    // The comparison is strict, so of two bones at equal depth the one listed first is kept.
    if (!highest || depth < highestDepth) {
      highest = bone;
      highestDepth = depth;
    }
  }
  collidedBones.clear();
  if (highest && !madeACut) CutAt(*highest);
}

void Obstacle_Cut::CutAt(engine::Collider2D& boneCollider) {
  WormController* worm = FindWormController(boneCollider);
  if (!worm) return;
  SpringBone* bone = boneCollider.gameObject().GetComponent<SpringBone>();
  const glm::vec2 centre = boneCollider.bounds().center();
  CutWorm(*worm, bone, glm::vec3(centre, 0.0f));
}

void Obstacle_Cut::InfluenceWorm(WormController& worm) { worm.Die(false, this); }

void Obstacle_Cut::CutWorm(WormController& worm, SpringBone* boneToCut, glm::vec3 cutPosition) {
  madeACut = worm.Cut(boneToCut, cutPosition);
}

}  // namespace quimbly
