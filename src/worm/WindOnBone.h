#pragma once
// Wind streaks hung on every second worm bone: while a wind hazard blows they keep pointing along
// the wind whatever the bone does, with longer streaks while a moving worm meets a down wind.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "worm/WindDirection.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace quimbly {

class WormController;
class WormMovement;

class WindOnBone : public engine::Component {
 public:
  static constexpr const char* DEFAULT_ANIMATION = "WindOnBoneDefaultAnimation";
  static constexpr const char* LONGER_ANIMATION = "WindOnBoneLongerAnimation";
  static constexpr const char* NO_ANIMATION = "WindOnBoneNoAnimation";

  // Scene data.
  engine::Handle<engine::Animator> windAnimator;
  bool isHead = false;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void SetNewWindDirection(WindDirection direction);
  void DisableWind();
  void StartLongerWind() { longerWind = true; }
  void StopLongerWind() { longerWind = false; }

  bool WindDisabled() const { return windDisabled; }
  bool LongerWind() const { return longerWind; }
  bool IsAnimatingDefault() const { return isAnimatingDefault; }
  bool IsAnimatingLonger() const { return isAnimatingLonger; }
  glm::vec2 CurrentWindDirection() const { return windDirection; }
  glm::quat PersistentRotation() const { return persistentRotation; }

 private:
  void StartAnimation();
  void StartLongAnimation();
  void StopAnimation();
  void CrossFadeTo(const char* state);

  engine::Transform* parentBone = nullptr;
  engine::Handle<WormController> worm;
  engine::Handle<WormMovement> movement;
  glm::vec2 windDirection{0.0f};
  glm::quat persistentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool longerWind = false;
  bool windDisabled = true;
  bool isAnimatingDefault = false;
  bool isAnimatingLonger = false;
};

}  // namespace quimbly
