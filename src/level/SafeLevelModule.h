#pragma once
// The module that closes every level: reaching it ends the level (SafeSpot), and its events fan
// out into the level results, the tail shedding and the next level's first module.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace quimbly {

class FinishLevelCounter;

class SafeLevelModule : public engine::Component {
 public:
  engine::Handle<engine::GameObject> topPoint;  // where the next level's first module starts
  engine::Event<> preSafeModuleReached;
  engine::Event<> safeModuleReached;
  engine::BoxCollider2D* boxCollider = nullptr;
  engine::Handle<FinishLevelCounter> finishLevel;  // looked up among the children when not set
  float topPointHeight = 12.0f;                    // local y of a topPoint created here

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void InitLevelNumber(int level);
  bool Reached() const { return reached; }

 private:
  bool reached = false;
};

}  // namespace quimbly
