#pragma once
// Hosts a scene's TweenManager and advances it at the tweens' place in the frame (after routines,
// before LateUpdate). Creating it makes its manager the current one.
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace engine {

class TweenSystem final : public SceneSystem {
 public:
  TweenManager& manager() { return manager_; }
  void OnTweens(Scene& scene, float deltaTime, float unscaledDeltaTime) override;

 private:
  TweenManager manager_;
};

}  // namespace engine
