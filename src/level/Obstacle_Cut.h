#pragma once
// A cutting tool (spade, scythe, and the drill and flying blade built on it): it cuts the tail at
// the touched segment and kills the worm when it touches the body. With seekForHighestBone it
// waits CUT_DELAY after the last tail entry and cuts at the listed segment nearest the head.
#include <vector>

#include <glm/vec3.hpp>

#include "level/Obstacle.h"
#include "platform/core/Event.h"

namespace engine {
class Animator;
}

namespace quimbly {

class SpringBone;

class Obstacle_Cut : public Obstacle {
 public:
  static constexpr float CUT_DELAY = 0.15f;

  engine::Handle<engine::Animator> animator;  // may be absent
  bool seekForHighestBone = true;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // The body was touched.
  void InfluenceWorm(WormController& worm) override;
  void CutWorm(WormController& worm, SpringBone* boneToCut, glm::vec3 cutPosition);

  bool MadeACut() const { return madeACut; }
  bool CutPending() const;
  const std::vector<engine::Handle<engine::Collider2D>>& CollidedBones() const { return collidedBones; }

 protected:
  // Animation playback stops while the game is paused or in the shop.
  virtual void HandleGameStateChanged();

 private:
  void CutHighestBone();
  // Cuts at the segment of `boneCollider`, at the centre of its bounds.
  void CutAt(engine::Collider2D& boneCollider);
  void CancelPendingCut();
  void StartPendingCut();

  std::vector<engine::Handle<engine::Collider2D>> collidedBones;
  bool madeACut = false;
  bool subscribed = false;
};

}  // namespace quimbly
