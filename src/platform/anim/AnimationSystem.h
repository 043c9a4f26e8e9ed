#pragma once
// Advances every enabled Animator of a scene once a frame, after Update, routines and delayed
// calls and before LateUpdate, so LateUpdate sees the frame's pose.
#include <vector>

#include "platform/core/Scene.h"

namespace engine {

class Animator;

class AnimationSystem : public SceneSystem {
 public:
  // The scene's system, added when the scene has none yet.
  static AnimationSystem& For(Scene& scene);

  void Register(Animator* animator);
  void Unregister(Animator* animator);
  std::size_t animatorCount() const;

  void OnTweens(Scene&, float deltaTime, float unscaledDeltaTime) override;

 private:
  std::vector<Animator*> animators_;
  bool compact_ = false;  // slots emptied while advancing
};

}  // namespace engine
