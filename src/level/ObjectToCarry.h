#pragma once
// A prize of a special level that the worm carries out on the tip of its tail. Picked up by the
// body, it slides down the tail one segment every SLIDE_TIME, follows the tip as the tail grows,
// and falls (lost for good) when the tip goes.
//
// The prize rides its bone without becoming its child: a bone that is cut off is destroyed with
// everything under it, and a dropped prize must stay lying in the level.
#include <functional>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace quimbly {

class SpringBone;
class WormMeshGenerator;

class ObjectToCarry : public engine::Component {
 public:
  static constexpr float SLIDE_TIME = 0.2f;

  engine::Handle<engine::GameObject> shadow;
  engine::Handle<engine::GameObject> animatedPart;
  engine::Handle<WormMeshGenerator> wormMeshGenerator;
  int currentBoneIndex = 0;
  bool colliderTriggered = false;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void LateUpdate() override;
  void OnDestroy() override;

  virtual void TieToWorm(WormMeshGenerator& generator);
  virtual void Drop();
  void MoveToTail();
  void MoveToNewTailBone();

  bool IsCarried() const { return carried; }
  bool IsDropped() const { return dropped; }
  // The bone it rides (nullptr while lying in the level or after the drop).
  SpringBone* CarrierBone() const { return carrierBone.Get(); }
  bool IsSliding() const { return sliding; }

  // Raised for every prize brought to a level end (the run's figures count them).
  static engine::Event<>& PrizeCollected();

 protected:
  // Watches the onDestroy of the current tip bone with Drop.
  void WatchTipBone();
  void StopWatchingTipBone();
  SpringBone* BoneAt(int index) const;
  // The level end and the restart, heard through the run's hub (nothing happens without one).
  void WatchLevelEnd(std::function<void()> collect);
  void StopWatchingLevelEnd();
  void WatchRestart(std::function<void()> destroy);
  void StopWatchingHub();
  // The watched tip is gone or no longer on the worm (cut off this frame).
  bool TipLost() const;
  bool CarrierOnWorm() const;

 private:
  void RideBone(SpringBone* bone, bool keepWorldPosition);
  void FollowBone();

  engine::Handle<SpringBone> carrierBone;
  engine::Handle<SpringBone> watchedBone;
  engine::ListenerToken watchToken;
  engine::ListenerToken growToken;
  engine::ListenerToken levelEndToken;
  engine::ListenerToken restartToken;
  glm::vec3 slideFrom{0.0f};  // offset in the carrier bone's space where the slide began
  float slideTime = 0.0f;
  bool sliding = false;
  bool carried = false;
  bool dropped = false;
};

}  // namespace quimbly
