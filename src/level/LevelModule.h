#pragma once
// The root of every regular module: 50 units long, with two trigger lines the worm's body passes
// (the bottom one when it enters, the centre one halfway), the far edge `topPoint`, and the leaf
// swap of gem levels.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace quimbly {

class LevelModule : public engine::Component {
 public:
  static constexpr int LevelModuleLength = 50;
  static constexpr float TRIGGER_WIDTH = 15.0f;

  engine::Handle<engine::GameObject> topPoint;  // created when missing
  engine::Event<> centreOfModuleReached;
  engine::Event<> bottomOfModuleReached;
  engine::Event<> triggerLeafSwapping;  // one listener per leaf: its change into a gem
  // Called once, at the middle, with the world y of topPoint; then cleared.
  std::function<void(float)> setTopPoint;
  engine::BoxCollider2D* boxColliderCentre = nullptr;
  engine::BoxCollider2D* boxColliderBottom = nullptr;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void SwapLeavesToGems() { triggerLeafSwapping.Invoke(); }
  bool CentreColliderTriggered() const { return centreColliderTriggered; }
  bool BottomColliderTriggered() const { return bottomColliderTriggered; }
  int LeavesCount() const { return leavesCount; }

 private:
  bool centreColliderTriggered = false;
  bool bottomColliderTriggered = false;
  int leavesCount = 0;
};

}  // namespace quimbly
